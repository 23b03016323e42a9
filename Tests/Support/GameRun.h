#pragma once
// Runs the real game binary headless for scenario tests: a temporary user
// data folder, the null backend, a fixed clock and a journal.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Support/TestSupport.h"

namespace testsupport {

struct SGameRun {
  int exitCode = -1;
  bool timedOut = false;
  std::string output;  // stdout and stderr together
};

class CGameSession {
 public:
  explicit CGameSession(std::filesystem::path dataRoot) : mDataRoot(std::move(dataRoot)) {}

  const std::filesystem::path& UserHome() const { return mHome.Path(); }
  // The folder the game keeps its logs, settings and profiles in.
  std::filesystem::path UserDataFolder() const { return mHome.Path() / "Wexmor"; }
  std::string ReadUserFile(const std::string& name) const { return ReadFile(UserDataFolder() / name); }
  // The game's event trace of the last run (KEST_TRACE), one string a line.
  std::filesystem::path TraceFile() const { return mHome.Path() / "trace.txt"; }
  std::vector<std::string> TraceLines() const {
    std::vector<std::string> lines;
    const std::string text = ReadFile(TraceFile());
    size_t begin = 0;
    while (begin < text.size()) {
      size_t end = text.find('\n', begin);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(begin, end - begin));
      begin = end + 1;
    }
    return lines;
  }

  void SetEnv(const std::string& name, const std::string& value) { mEnv[name] = value; }

  // Starts the game with the journal text and waits for it to end.
  SGameRun Run(const std::string& journal, int timeoutSeconds = 120) {
    std::filesystem::path journalFile = mHome.Path() / ("journal-" + std::to_string(mRuns++) + ".txt");
    WriteFile(journalFile, journal);
    std::filesystem::path outFile = mHome.Path() / "output.txt";
    pid_t pid = Start(journalFile, outFile);
    return Wait(pid, outFile, timeoutSeconds);
  }

  // Starts the game without waiting (a second instance test); Wait later.
  pid_t Start(const std::filesystem::path& journalFile, const std::filesystem::path& outFile) {
    // Each run has a trace of its own, as it has a log of its own.
    std::error_code ec;
    std::filesystem::remove(TraceFile(), ec);
    pid_t pid = ::fork();
    if (pid == 0) {
      std::filesystem::current_path(mDataRoot);
      ::setenv("XDG_DATA_HOME", mHome.Path().c_str(), 1);
      ::setenv("HOME", mHome.Path().c_str(), 1);
      ::setenv("KEST_BACKEND", "null", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::setenv("KEST_JOURNAL", journalFile.c_str(), 1);
      ::setenv("KEST_TRACE", TraceFile().c_str(), 1);
      for (const auto& [k, v] : mEnv) ::setenv(k.c_str(), v.c_str(), 1);
      FILE* out = std::freopen(outFile.c_str(), "wb", stdout);
      (void)out;
      ::dup2(::fileno(stdout), 2);
      ::execl(KEST_GAME_BINARY, KEST_GAME_BINARY, static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    return pid;
  }

  SGameRun Wait(pid_t pid, const std::filesystem::path& outFile, int timeoutSeconds) {
    SGameRun run;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
      pid_t r = ::waitpid(pid, &status, WNOHANG);
      if (r == pid) break;
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        run.timedOut = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.output = ReadFile(outFile);
    return run;
  }

  // Starts the game with the journal text without waiting; Wait or Kill later.
  pid_t StartJournal(const std::string& journal) { return Start(NewJournal(journal), OutputFile()); }

  // Ends a started game at once, as a crash or a power cut would: no
  // handler runs and nothing is flushed. Returns the output so far.
  std::string Kill(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return ReadFile(OutputFile());
  }

  std::filesystem::path OutputFile() const { return mHome.Path() / "output.txt"; }

  std::filesystem::path NewJournal(const std::string& text) {
    std::filesystem::path file = mHome.Path() / ("journal-" + std::to_string(mRuns++) + ".txt");
    WriteFile(file, text);
    return file;
  }

 private:
  std::filesystem::path mDataRoot;
  CTempDir mHome{"game-home"};
  std::map<std::string, std::string> mEnv;
  int mRuns = 0;
};

// A private copy of a game data folder (the built demo, say) that a test may
// damage; removed with the object.
class CDataCopy {
 public:
  explicit CDataCopy(const std::filesystem::path& from) {
    std::filesystem::copy(from, mDir.Path() / "data",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
  }
  std::filesystem::path Root() const { return mDir.Path() / "data"; }
  std::filesystem::path operator/(const std::string& rel) const { return Root() / rel; }

 private:
  CTempDir mDir{"game-data"};
};

// The log entries of an HTML log in order, as plain text (tags stripped,
// entities decoded), one string an entry: "level|text|source".
inline std::vector<std::string> LogEntries(const std::string& html) {
  std::vector<std::string> entries;
  size_t pos = 0;
  while ((pos = html.find("<tr class=\"", pos)) != std::string::npos) {
    size_t end = html.find("</tr>", pos);
    if (end == std::string::npos) break;
    std::string row = html.substr(pos, end - pos);
    std::vector<std::string> cells;
    size_t c = 0;
    while ((c = row.find("<td", c)) != std::string::npos) {
      size_t open = row.find('>', c) + 1;
      size_t close = row.find("</td>", open);
      std::string cell = row.substr(open, close - open);
      std::string plain;
      for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '&') {
          size_t semi = cell.find(';', i);
          std::string ent = cell.substr(i, semi - i + 1);
          plain += ent == "&amp;"    ? "&"
                   : ent == "&lt;"   ? "<"
                   : ent == "&gt;"   ? ">"
                   : ent == "&quot;" ? "\""
                   : ent == "&#39;"  ? "'"
                                     : "?";
          i = semi;
        } else {
          plain.push_back(cell[i]);
        }
      }
      cells.push_back(plain);
      c = close;
    }
    if (cells.size() >= 4) entries.push_back(cells[1] + "|" + cells[2] + "|" + cells[3]);
    pos = end;
  }
  return entries;
}

}  // namespace testsupport
