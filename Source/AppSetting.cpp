/*
 * Keeps the player's settings in an ini file and moves them between that file and the program's
 * globals. CIniFile wraps the file and answers with zero or empty values when it has no path. The
 * free functions below it read and write the "Video" and "Game" sections, each through a CIniFile
 * of its own, and the reading side checks the range of its numbers so that a damaged file cannot
 * put an impossible size or volume into the globals.
 */
#include "AppSetting.h"

#include <cmath>
#include <cwchar>

#include "Globals.h"
#include "qvxcore/Log.h"

namespace {

constexpr size_t kStringBuffer = 200;
constexpr size_t kFloatBuffer = 260;

std::wstring SettingsPath() {
  // Both globals must be set before a default-constructed CIniFile is made; the path is fixed at
  // construction.
  if (mUserDataFolder.empty() || mIniName.empty()) return std::wstring();
  return mUserDataFolder + L"/" + mIniName;
}

}  // namespace

CIniFile::CIniFile() : CIniFile(SettingsPath()) {}

CIniFile::CIniFile(const std::wstring& path) : mIni(path) {
  // Even an object made just for reading creates the file.
  if (!path.empty()) mIni.CreateIfMissing();
}

int CIniFile::ReadInt(const wchar_t* section, const wchar_t* key, int defaultValue) const {
  // Without a path the result is 0 and not defaultValue. For Width that 0 lies below the lower
  // bound of 1, so ReadIntIn still arrives at its default.
  if (GetPath().empty()) return 0;
  return mIni.ReadInt(section, key, defaultValue);
}

float CIniFile::ReadFloat(const wchar_t* section, const wchar_t* key, float defaultValue) const {
  if (GetPath().empty()) return 0.0f;
  // Read as text with an empty default, so a missing key and an empty one both give defaultValue.
  // Text that does not start with a number gives 0.
  std::wstring text = mIni.ReadString(section, key, L"", kFloatBuffer);
  if (text.empty()) return defaultValue;
  return float(std::wcstod(text.c_str(), nullptr));
}

std::wstring CIniFile::ReadString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue) const {
  if (GetPath().empty()) return std::wstring();
  return mIni.ReadString(section, key, defaultValue ? defaultValue : L"", kStringBuffer);
}

bool CIniFile::WriteInt(const wchar_t* section, const wchar_t* key, int value) const {
  if (GetPath().empty()) return false;
  return mIni.WriteInt(section, key, value);
}

bool CIniFile::WriteFloat(const wchar_t* section, const wchar_t* key, float value) const {
  if (GetPath().empty()) return false;
  // Large enough for any finite float: the greatest has 39 digits before the point, and with sign,
  // point, six decimals and terminator that makes 48 characters.
  wchar_t text[64];
  std::swprintf(text, 64, L"%f", double(value));
  return mIni.WriteString(section, key, text);
}

bool CIniFile::WriteString(const wchar_t* section, const wchar_t* key, const std::wstring& text) const {
  if (GetPath().empty()) return false;
  return mIni.WriteString(section, key, text);
}

namespace {

// The largest display side any mode list holds, with room to spare.
constexpr int kMaxDisplaySide = 16384;

// A value outside what it can mean (a hand-edited or damaged file) is
// logged and replaced by the key's default, as a missing key would be.
int ReadIntIn(const CIniFile& ini, const wchar_t* section, const wchar_t* key, int def, int lo, int hi) {
  // Both bounds are allowed values. FullScreen=2 with bounds 0 and 1 is logged and becomes 1, its
  // default. The default itself is not checked.
  const int v = ini.ReadInt(section, key, def);
  if (v >= lo && v <= hi) return v;
  KEST_LOG_WARNING(L"game.ini: %s %s=%d is out of range (%d to %d); %d is used", section, key, v, lo, hi, def);
  return def;
}

float ReadVolume(const CIniFile& ini, const wchar_t* key) {
  const float v = ini.ReadFloat(L"Game", key, 1.0f);
  // The text "nan" or "inf" in the file parses as a number, hence the test for a finite value.
  if (std::isfinite(v) && v >= 0.0f && v <= 1.0f) return v;
  KEST_LOG_WARNING(L"game.ini: Game %s=%s is out of range (0 to 1); 1 is used", key,
                   ini.ReadString(L"Game", key, L"").c_str());
  return 1.0f;
}

}  // namespace

// The desktop size must already be in mDesktopWidth and mDesktopHeight, as it is the default for
// both sides. The refresh rate is not read back; InitRenderParams chooses it.
void ReadVideoSettings() {
  CIniFile ini;
  mRenderParams = ZeroRenderParams();
  mRenderParams.antialiasing = ReadIntIn(ini, L"Video", L"Antialising", 0, 0, 16);
  mRenderParams.fullScreen = ReadIntIn(ini, L"Video", L"FullScreen", 1, 0, 1);
  mRenderParams.width = ReadIntIn(ini, L"Video", L"Width", mDesktopWidth, 1, kMaxDisplaySide);
  mRenderParams.height = ReadIntIn(ini, L"Video", L"Height", mDesktopHeight, 1, kMaxDisplaySide);
  mRenderParams.wide = ReadIntIn(ini, L"Video", L"Wide", 0, 0, 1);
  mRenderParams.adapter = 1;
  mRenderParams.format = 22;
  mRenderParams.reserved = 0;
}

void WriteVideoSettings() {
  CIniFile ini;
  // The key names must match those in ReadVideoSettings letter for letter, or the stored value is
  // no longer found.
  ini.WriteInt(L"Video", L"Antialising", mRenderParams.antialiasing);
  ini.WriteInt(L"Video", L"FullScreen", mRenderParams.fullScreen);
  ini.WriteInt(L"Video", L"Width", mRenderParams.width);
  ini.WriteInt(L"Video", L"Height", mRenderParams.height);
  ini.WriteInt(L"Video", L"RefreshRate", mRenderParams.refreshRate);
  ini.WriteInt(L"Video", L"Wide", mRenderParams.wide);
}

void ReadGameSettings(std::wstring& playerName) {
  CIniFile ini;
  mSoundVolume = ReadVolume(ini, L"SoundVolume");
  mMusikVolume = ReadVolume(ini, L"MusikVolume");
  mEffectVolume = ReadVolume(ini, L"EffectVolume");
  playerName = ini.ReadString(L"Game", L"PlayerName", L"");
}

void WriteGameSettings(const std::wstring& playerName) {
  CIniFile ini;
  ini.WriteFloat(L"Game", L"SoundVolume", mSoundVolume);
  ini.WriteFloat(L"Game", L"MusikVolume", mMusikVolume);
  ini.WriteFloat(L"Game", L"EffectVolume", mEffectVolume);
  ini.WriteString(L"Game", L"PlayerName", playerName);
}
