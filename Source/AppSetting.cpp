#include "AppSetting.h"

#include <cwchar>

#include "Globals.h"

namespace {

constexpr size_t kStringBuffer = 200;
constexpr size_t kFloatBuffer = 260;

std::wstring SettingsPath() {
  if (mUserDataFolder.empty() || mIniName.empty()) return std::wstring();
  return mUserDataFolder + L"/" + mIniName;
}

}  // namespace

CIniFile::CIniFile() : CIniFile(SettingsPath()) {}

CIniFile::CIniFile(const std::wstring& path) : mIni(path) {
  if (!path.empty()) mIni.CreateIfMissing();
}

int CIniFile::ReadInt(const wchar_t* section, const wchar_t* key, int defaultValue) const {
  if (GetPath().empty()) return 0;
  return mIni.ReadInt(section, key, defaultValue);
}

float CIniFile::ReadFloat(const wchar_t* section, const wchar_t* key, float defaultValue) const {
  if (GetPath().empty()) return 0.0f;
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
  wchar_t text[64];
  std::swprintf(text, 64, L"%f", double(value));
  return mIni.WriteString(section, key, text);
}

bool CIniFile::WriteString(const wchar_t* section, const wchar_t* key, const std::wstring& text) const {
  if (GetPath().empty()) return false;
  return mIni.WriteString(section, key, text);
}

void ReadVideoSettings() {
  CIniFile ini;
  mRenderParams = ZeroRenderParams();
  mRenderParams.antialiasing = ini.ReadInt(L"Video", L"Antialising", 0);
  mRenderParams.fullScreen = ini.ReadInt(L"Video", L"FullScreen", 1);
  mRenderParams.width = ini.ReadInt(L"Video", L"Width", mDesktopWidth);
  mRenderParams.height = ini.ReadInt(L"Video", L"Height", mDesktopHeight);
  mRenderParams.wide = ini.ReadInt(L"Video", L"Wide", 0);
  mRenderParams.adapter = 1;
  mRenderParams.format = 22;
  mRenderParams.reserved = 0;
}

void WriteVideoSettings() {
  CIniFile ini;
  ini.WriteInt(L"Video", L"Antialising", mRenderParams.antialiasing);
  ini.WriteInt(L"Video", L"FullScreen", mRenderParams.fullScreen);
  ini.WriteInt(L"Video", L"Width", mRenderParams.width);
  ini.WriteInt(L"Video", L"Height", mRenderParams.height);
  ini.WriteInt(L"Video", L"RefreshRate", mRenderParams.refreshRate);
  ini.WriteInt(L"Video", L"Wide", mRenderParams.wide);
}

void ReadGameSettings(std::wstring& playerName) {
  CIniFile ini;
  mSoundVolume = ini.ReadFloat(L"Game", L"SoundVolume", 1.0f);
  mMusikVolume = ini.ReadFloat(L"Game", L"MusikVolume", 1.0f);
  mEffectVolume = ini.ReadFloat(L"Game", L"EffectVolume", 1.0f);
  playerName = ini.ReadString(L"Game", L"PlayerName", L"");
}

void WriteGameSettings(const std::wstring& playerName) {
  CIniFile ini;
  ini.WriteFloat(L"Game", L"SoundVolume", mSoundVolume);
  ini.WriteFloat(L"Game", L"MusikVolume", mMusikVolume);
  ini.WriteFloat(L"Game", L"EffectVolume", mEffectVolume);
  ini.WriteString(L"Game", L"PlayerName", playerName);
}
