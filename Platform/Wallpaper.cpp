/*
 * Saves a picture under a checked name and starts the commands that make the current desktop show
 * it. SetDesktopWallpaper drives the sequence: the file is written first, then WallpaperCommands
 * turns the desktop's name and the absolute path into argument lists, and RunProgram starts each
 * of them. CanSetDesktopWallpaper asks the same WallpaperCommands, so its answer cannot drift from
 * what is really supported. The only shared state is gRunner, the replaceable starter.
 */
#include "Platform/Wallpaper.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "Platform/AtomicWrite.h"
#include "Platform/Folders.h"
#include "Platform/Process.h"
#include "Platform/Text.h"

namespace platform {

namespace {

WallpaperRunner gRunner = nullptr;

bool RunProgram(const std::vector<std::string>& argv) { return gRunner ? gRunner(argv) : StartDetached(argv); }

// The name is joined to the folder, so it must not lead out of it: a slash is not in the allowed
// set, and refusing a leading dot rules out "." and "..". An empty name or one of more than 100
// characters is refused too.
bool IsPlainFileName(std::wstring_view name) {
  if (name.empty() || name.size() > 100 || name[0] == L'.') return false;
  for (wchar_t c : name) {
    const bool ok = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
                    c == L'-' || c == L'.';
    if (!ok) return false;
  }
  return true;
}

std::string Lower(const std::string& s) { return FoldCase(s); }

// Compares whole entries, so "ubuntu:GNOME" matches "gnome" but "gnome-classic" alone does not.
// Only the list is folded; name must be given in lower case.
bool HasDesktop(const std::string& desktops, const char* name) {
  const std::string all = Lower(desktops);
  size_t start = 0;
  // With start equal to the size the last entry is empty, which compare still accepts; one step
  // further ends the loop.
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    if (all.compare(start, end - start, name) == 0) return true;
    start = end + 1;
  }
  return false;
}

// A file URI: every byte outside the unreserved set and '/' is escaped.
std::string FileUri(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

void SetWallpaperRunner(WallpaperRunner runner) { gRunner = runner; }

std::vector<std::vector<std::string>> WallpaperCommands(const std::string& desktop, const std::string& file,
                                                        EWallpaperStyle style) {
  std::vector<std::vector<std::string>> out;
  // A relative path would mean nothing to the desktop, which does not share our working directory,
  // so it yields no commands.
  if (file.empty() || file[0] != '/') return out;
  const char* gnomeStyle = style == EWallpaperStyle::Tile     ? "wallpaper"
                           : style == EWallpaperStyle::Center ? "centered"
                                                              : "stretched";
  // The first family that matches wins, even when the list names several.
  if (HasDesktop(desktop, "gnome") || HasDesktop(desktop, "unity") || HasDesktop(desktop, "budgie") ||
      HasDesktop(desktop, "pantheon")) {
    const std::string uri = FileUri(file);
    out.push_back({"gsettings", "set", "org.gnome.desktop.background", "picture-uri", uri});
    // GNOME keeps a separate picture for its dark appearance; without this one the old picture
    // would stay there.
    out.push_back({"gsettings", "set", "org.gnome.desktop.background", "picture-uri-dark", uri});
    out.push_back({"gsettings", "set", "org.gnome.desktop.background", "picture-options", gnomeStyle});
  } else if (HasDesktop(desktop, "x-cinnamon") || HasDesktop(desktop, "cinnamon")) {
    out.push_back({"gsettings", "set", "org.cinnamon.desktop.background", "picture-uri", FileUri(file)});
    out.push_back({"gsettings", "set", "org.cinnamon.desktop.background", "picture-options", gnomeStyle});
  } else if (HasDesktop(desktop, "mate")) {
    // MATE takes a plain path where the others above take a URI.
    out.push_back({"gsettings", "set", "org.mate.background", "picture-filename", file});
    out.push_back({"gsettings", "set", "org.mate.background", "picture-options", gnomeStyle});
  } else if (HasDesktop(desktop, "kde")) {
    // This command gets no style, so the style argument has no effect on KDE.
    out.push_back({"plasma-apply-wallpaperimage", file});
  }
  return out;
}

bool CanSetDesktopWallpaper() {
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  // The path is only a probe and no such file is touched; it has to begin with '/' or the list
  // would always be empty.
  return !WallpaperCommands(desktop ? desktop : "", "/wallpaper.jpg", EWallpaperStyle::Stretch).empty();
}

SWallpaperResult SetDesktopWallpaper(const std::vector<uint8_t>& picture, const std::wstring& folder,
                                     const std::wstring& fileName, EWallpaperStyle style) {
  SWallpaperResult result;
  if (picture.empty() || folder.empty() || !IsPlainFileName(fileName)) return result;
  const std::filesystem::path dir(ToNativePathUtf8(folder));
  std::error_code ec;
  // The error is not examined, since the result of the write below decides whether to go on.
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path target = dir / ToUtf8(fileName);
  if (!WriteFileAtomically(target.string(),
                           std::string_view(reinterpret_cast<const char*>(picture.data()), picture.size())))
    return result;
  result.copied = true;
  // On failure this gives an empty path, for which WallpaperCommands returns nothing, so applied
  // stays false.
  const std::filesystem::path absolute = std::filesystem::absolute(target, ec);
  result.savedPath = FromUtf8(absolute.string());
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  const auto commands = WallpaperCommands(desktop ? desktop : "", absolute.string(), style);
  // Having no command must count as not applied, so the start value cannot simply be true.
  bool all = !commands.empty();
  // RunProgram stands left of && so that the remaining commands still run after one has failed.
  // The result tells that the programs started, not that the desktop accepted the setting.
  for (const auto& argv : commands) all = RunProgram(argv) && all;
  result.applied = all;
  return result;
}

}  // namespace platform
