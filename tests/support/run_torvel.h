#pragma once
// Test support: runs the built torvel binary in a directory with a key script on its standard
// input, and collects its output and exit code.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

struct TorvelResult {
  int exitCode = -1;  // 128 + signal when killed
  std::string out;    // what went to the terminal
  std::string err;
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A fresh empty directory below the system's temporary directory.
inline std::filesystem::path MakeScratchDir(const std::string& tag) {
  std::string templ =
      (std::filesystem::temp_directory_path() / ("torvel-" + tag + "-XXXXXX")).string();
  const char* made = mkdtemp(templ.data());
  return made ? std::filesystem::path(made) : std::filesystem::path();
}

// The arguments, if any, follow the program's name ("--protokoll").
inline TorvelResult RunTorvel(const std::filesystem::path& dir, const std::string& keys,
                              const std::vector<std::string>& args = {}) {
  const auto keysFile = dir.parent_path() / (dir.filename().string() + ".keys");
  const auto outFile = dir.parent_path() / (dir.filename().string() + ".out");
  const auto errFile = dir.parent_path() / (dir.filename().string() + ".err");
  WriteWholeFile(keysFile, keys);
  TorvelResult result;
  std::vector<char*> argv{const_cast<char*>("torvel")};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    const int in = open(keysFile.c_str(), O_RDONLY);
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(121);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execv(TORVEL_BINARY, argv.data());
    _exit(122);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadWholeFile(outFile);
  result.err = ReadWholeFile(errFile);
  std::filesystem::remove(keysFile);
  std::filesystem::remove(outFile);
  std::filesystem::remove(errFile);
  return result;
}

// The names of the files in dir, sorted, one per line.
inline std::string ListDir(const std::filesystem::path& dir) {
  std::string names;
  std::vector<std::string> all;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    all.push_back(entry.path().filename().string());
  }
  std::sort(all.begin(), all.end());
  for (const auto& n : all) names += n + "\n";
  return names;
}
