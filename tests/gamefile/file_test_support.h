#pragma once
// Test support for the file operations: every test runs in a fresh temporary directory, and the
// file system calls can be made to fail (the fault shim's calls are linked into these tests).

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "gamefile/atomic_write.h"
#include "gamefile/file_ops.h"
#include "gamefile/game_file.h"
#include "reliability/preload/shim_control.h"
#include "state/run_end.h"

// The content of a file, or "<missing>" when it cannot be read.
inline std::string FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void PutFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A fixture file of tests/gamefile/data.
inline std::string DataFile(const std::string& name) {
  return FileBytes(std::string(TORVEL_SOURCE_DIR) + "/tests/gamefile/data/" + name);
}

// The names in a directory, without "." and "..".
inline std::set<std::string> DirectoryEntries(const std::string& dir = ".") {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.insert(n);
    }
    closedir(d);
  }
  return names;
}

inline mode_t FileMode(const std::string& name) {
  struct stat st {};
  if (stat(name.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// Runs f and gives the RunEnd it throws; a run that does not end gives exit code -1.
template <typename F>
RunEnd RunUntilEnd(F&& f) {
  try {
    f();
  } catch (const RunEnd& end) {
    return end;
  }
  return RunEnd{-1, {}};
}

// Closes an output file and puts it in place at once, as the commit of a turn does.
inline void CloseAndCommit(TextFileOut& file) {
  CloseFile(file);
  CommitTurn();
}

// The game state written as baseName.DAT and put in place at once, with the console's word.
inline void WriteAndCommitGameFile(const std::string& baseName) {
  WriteGameFile(baseName);
  CommitTurn();
  ShowGameFileSaved();
}

// Each test in its own fresh directory as the current directory, and no fault of the file
// system calls left for the next one.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    savedCwd_ = cwd;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/torvel-gamefile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    shim::Disarm();
    ResetTurnCommit();
  }

  void TearDown() override {
    shim::Disarm();
    ResetTurnCommit();
    EXPECT_EQ(chdir(savedCwd_.c_str()), 0);
    RemoveTree(dir_);
  }

 private:
  static void RemoveTree(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
      chmod(path.c_str(), 0700);
      for (const std::string& n : DirectoryEntries(path)) RemoveTree(path + "/" + n);
      rmdir(path.c_str());
    } else {
      unlink(path.c_str());
    }
  }

  std::string savedCwd_;
  std::string dir_;
};
