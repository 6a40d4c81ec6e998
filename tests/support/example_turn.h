#pragma once
// Test support: the example turn of tests/e2e/data/example in scratch directories, for the
// whole runs of the journal's tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/run_torvel.h"

namespace example {

namespace fs = std::filesystem;

inline const fs::path kData = fs::path(TORVEL_SOURCE_DIR) / "tests/e2e/data/example";

inline std::string Keys() {
  return ReadWholeFile(kData / "keys.txt");
}

// Every file below dir, by its path relative to dir, with its bytes.
inline std::map<std::string, std::string> Tree(const fs::path& dir) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    tree[name] = entry.is_directory() ? "<Ordner>" : ReadWholeFile(entry.path());
  }
  return tree;
}

inline fs::path FreshExample(const std::string& tag) {
  const fs::path dir = MakeScratchDir(tag);
  fs::copy_file(kData / "BSP.DAT", dir / "BSP.DAT");
  return dir;
}

// The redo's first step as it used to be: the game file of before the turn back in place.
inline void PutTheOldGameFileBack(const fs::path& dir) {
  fs::copy_file(dir / "BSP.OLD", dir / "BSP.DAT", fs::copy_options::overwrite_existing);
}

// The example turn evaluated and its game file put back, ready for a redo from its journal.
inline fs::path FinishedTurnReadyToRedo(const std::string& tag) {
  const fs::path dir = FreshExample(tag);
  const TorvelResult r = RunTorvel(dir, Keys());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  PutTheOldGameFileBack(dir);
  return dir;
}

// The files of the example turn run without a break, made once.
inline const std::map<std::string, std::string>& Uninterrupted() {
  static const std::map<std::string, std::string> tree = [] {
    const fs::path dir = FreshExample("journal-reference");
    const TorvelResult r = RunTorvel(dir, Keys());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto t = Tree(dir);
    fs::remove_all(dir);
    return t;
  }();
  return tree;
}

// The text with the first `from` replaced; a test fails when there is none.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace example
