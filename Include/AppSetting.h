#pragma once
// The settings file "game.ini" in the user data folder: the "Video" section
// (the display mode) and the "Game" section (volumes, the last player).
#include <string>

#include "Platform/IniFile.h"

class CIniFile {
 public:
  // The file mUserDataFolder / mIniName, created empty when missing.
  CIniFile();
  // A file of the given path (created empty when missing).
  explicit CIniFile(const std::wstring& path);

  const std::wstring& GetPath() const { return mIni.GetPath(); }

  int ReadInt(const wchar_t* section, const wchar_t* key, int defaultValue) const;
  // An empty or missing value gives defaultValue; text that is not a number gives 0.
  float ReadFloat(const wchar_t* section, const wchar_t* key, float defaultValue) const;
  // At most 199 characters.
  std::wstring ReadString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue) const;

  bool WriteInt(const wchar_t* section, const wchar_t* key, int value) const;
  // Six decimals ("0.750000").
  bool WriteFloat(const wchar_t* section, const wchar_t* key, float value) const;
  bool WriteString(const wchar_t* section, const wchar_t* key, const std::wstring& text) const;

 private:
  platform::CIniFile mIni;
};

// mRenderParams from the "Video" section (defaults: full screen at the
// desktop size, no antialiasing, no wide layout).
void ReadVideoSettings();
// mRenderParams to the "Video" section.
void WriteVideoSettings();

// The volumes and the player name of the "Game" section.
void ReadGameSettings(std::wstring& playerName);
void WriteGameSettings(const std::wstring& playerName);
