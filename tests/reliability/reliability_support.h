#pragma once
// Support of the reliability tests: the example turn in a scratch directory, the files of the
// game as a snapshot, and runs of the built program with extra environment variables or with
// its standard input on a pipe, so that a test can stop it at a moment of its choosing.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gamefile/atomic_write.h"
#include "gamefile/game_file.h"
#include "state/run_end.h"
#include "support/console_fixture.h"
#include "support/run_torvel.h"

namespace reliability {

inline const std::filesystem::path kExample =
    std::filesystem::path(TORVEL_SOURCE_DIR) / "tests/e2e/data/example";

// The files of the example game, in the order a run puts them in place.
inline const std::array<std::string, 5> kGameFiles = {"BSP.AUS", "BSP.TAB", "BSP.HTM", "BSP.OLD",
                                                      "BSP.DAT"};
// The empty lock file that a run which found its game leaves beside it, the turn journal and the
// archive of the turns.
inline const std::string kLockFile = "BSP.LCK";
inline const std::string kJournal = "BSP.PRO";
inline const std::string kArchive = "BSP.ARCHIV";
// The record that a commit leaves while it puts the turn in place.
inline const std::string kRecord = ".BSP.torvel-commit";

// The content of each of the game's files; nullopt for a file that is not there.
using Snapshot = std::map<std::string, std::optional<std::string>>;

inline Snapshot TakeSnapshot(const std::filesystem::path& dir) {
  Snapshot s;
  for (const auto& name : kGameFiles) {
    if (std::filesystem::exists(dir / name)) {
      s[name] = ReadWholeFile(dir / name);
    } else {
      s[name] = std::nullopt;
    }
  }
  return s;
}

// Every entry below dir by its path there: a file's content, "<folder>" for a folder and
// "<other>" for anything else.
using Tree = std::map<std::string, std::string>;

inline void AddTree(const std::filesystem::path& dir, const std::string& prefix, Tree& tree) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = prefix + entry.path().filename().string();
    if (entry.is_symlink() || !(entry.is_regular_file() || entry.is_directory())) {
      tree[name] = "<other>";
    } else if (entry.is_directory()) {
      tree[name] = "<folder>";
      AddTree(entry.path(), name + "/", tree);
    } else {
      tree[name] = ReadWholeFile(entry.path());
    }
  }
}

inline Tree TakeTree(const std::filesystem::path& dir) {
  Tree tree;
  AddTree(dir, {}, tree);
  return tree;
}

inline std::string TreeText(const Tree& tree) {
  std::string text;
  for (const auto& [name, content] : tree) {
    text += name + " (" + std::to_string(content.size()) + " bytes)\n";
  }
  return text;
}

inline std::string ExampleKeys() {
  return ReadWholeFile(kExample / "keys.txt");
}
inline std::string ExampleGame() {
  return ReadWholeFile(kExample / "BSP.DAT");
}

// The example game in dir; with `earlier`, every other file of the game is there too, with the
// content of a turn before, so that "as it was" and "missing" can be told apart.
inline void PrepareExample(const std::filesystem::path& dir, bool earlier) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::filesystem::remove_all(entry.path());
  }
  WriteWholeFile(dir / "BSP.DAT", ExampleGame());
  if (!earlier) return;
  for (const auto& name : kGameFiles) {
    if (name != "BSP.DAT") WriteWholeFile(dir / name, "earlier " + name + "\r\n");
  }
}

inline Snapshot EarlierSnapshot() {
  Snapshot s;
  for (const auto& name : kGameFiles) s[name] = "earlier " + name + "\r\n";
  s["BSP.DAT"] = ExampleGame();
  return s;
}

// The names in dir that are not among the game's files: the lock file, the journal and the
// archive count as the game's, but an entry of the archive whose name begins with "." (a
// folder or file of a turn being filed) does not.
inline std::vector<std::string> ForeignFiles(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    bool own = (name == kLockFile && std::filesystem::is_regular_file(entry.path()) &&
                std::filesystem::file_size(entry.path()) == 0) ||
               (name == kJournal && std::filesystem::is_regular_file(entry.path()));
    for (const auto& g : kGameFiles) own = own || name == g;
    if (name == kArchive && std::filesystem::is_directory(entry.path())) {
      own = true;
      for (const auto& inside : std::filesystem::directory_iterator(entry.path())) {
        const std::string folder = inside.path().filename().string();
        if (folder[0] == '.') names.push_back(name + "/" + folder);
      }
    }
    if (!own) names.push_back(name);
  }
  return names;
}

// The exit code as RunTorvel gives it: the code, or 128 + signal.
inline int ExitCodeOf(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A run of the built program whose standard input is a pipe held by the test.
struct RunningTorvel {
  pid_t pid = -1;
  int input = -1;  // write end of the pipe; closing it ends the input
};

// Starts the program in dir; env holds NAME=VALUE entries that go before the inherited
// environment, so they win over it. Standard error goes to errFile, standard output to outFile
// (or nowhere when they are empty). A fileSizeLimit of 0 or more is the largest file in bytes
// that the program may write, as `ulimit -f` sets it.
inline RunningTorvel StartTorvel(const std::filesystem::path& dir,
                                 const std::vector<std::string>& env = {},
                                 const std::filesystem::path& errFile = {},
                                 const std::filesystem::path& outFile = {}, long fileSizeLimit = -1,
                                 const std::vector<std::string>& args = {}) {
  std::vector<std::string> entries(env);
  for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    const int out = outFile.empty() ? open("/dev/null", O_WRONLY)
                                    : open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err =
        errFile.empty() ? out : open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(121);
    if (fileSizeLimit >= 0) {
      const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(123);
    }
    dup2(pipeFds[0], 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>("torvel")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execve(TORVEL_BINARY, argv.data(), envp.data());
    _exit(122);
  }
  close(pipeFds[0]);
  return {pid, pipeFds[1]};
}

// Waits until the program sleeps in its wait for a key (poll or ppoll without a timeout, as
// /proc tells), so that what a test does next is timed from there and not from a start-up that a
// sanitizer or a busy machine makes slow. False when it ended or did not get there in 20 s.
inline bool WaitUntilWaitingForKeys(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  const std::string file = "/proc/" + std::to_string(pid) + "/syscall";
  while (std::chrono::steady_clock::now() < deadline) {
    std::istringstream fields(ReadWholeFile(file));
    std::string call, fd, events, timeout;
    if (fields >> call >> fd >> events >> timeout) {
      if (call == "7" && (std::stoull(timeout, nullptr, 16) & 0xffffffffu) == 0xffffffffu) {
        return true;
      }
      if (call == "271" && std::stoull(timeout, nullptr, 16) == 0) return true;
    }
    siginfo_t ended{};
    if (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        ended.si_pid == pid) {
      return false;
    }
    std::this_thread::yield();
  }
  return false;
}

inline void SendKeys(const RunningTorvel& run, std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t n = write(run.input, keys.data(), keys.size());
    if (n <= 0) return;  // the program is gone
    keys.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Closes the input and waits for the program; gives its exit code.
inline int Finish(RunningTorvel& run) {
  if (run.input >= 0) close(run.input);
  run.input = -1;
  int status = 0;
  waitpid(run.pid, &status, 0);
  return ExitCodeOf(status);
}

// Runs the program in dir with the keys and extra environment; gives exit code and stderr.
inline std::pair<int, std::string> RunWithEnv(const std::filesystem::path& dir,
                                              const std::string& keys,
                                              const std::vector<std::string>& env,
                                              const std::vector<std::string>& args = {}) {
  const auto errFile = dir.parent_path() / (dir.filename().string() + ".err");
  RunningTorvel run = StartTorvel(dir, env, errFile, {}, -1, args);
  SendKeys(run, keys);
  const int code = Finish(run);
  std::string err = ReadWholeFile(errFile);
  std::filesystem::remove(errFile);
  return {code, err};
}

// The files of the example turn after a run that went well, made once per test program.
inline const Snapshot& ExampleResult() {
  static const Snapshot result = [] {
    const auto dir = MakeScratchDir("reference");
    PrepareExample(dir, false);
    const TorvelResult r = RunTorvel(dir, ExampleKeys());
    Snapshot s = r.exitCode == 0 ? TakeSnapshot(dir) : Snapshot{};
    std::filesystem::remove_all(dir);
    return s;
  }();
  return result;
}

// Reads a game file with the program's own reader; gives the message of an error stop, or an
// empty text when the file was read.
inline std::string ReadBack(const std::filesystem::path& base) {
  StartTestConsole("\r");
  ResetTurnCommit();
  try {
    ReadGameFile(base.string());
  } catch (const RunEnd& end) {
    return end.message.empty() ? "run ended with code " + std::to_string(end.exitCode)
                               : end.message;
  }
  return {};
}

// The preloaded library of tests/reliability/preload that makes file operations fail or slow,
// built with the test programs (the target reliability_fault_shim).
inline std::filesystem::path FaultShim() {
  return TORVEL_FAULT_SHIM;
}

// ASAN_OPTIONS for a run with a preloaded library: a sanitizer runtime wants to be the first
// library, and the preloaded one comes before it.
inline std::string AsanOptionsForPreload() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0";
}

}  // namespace reliability
