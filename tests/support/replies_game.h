#pragma once
// The sample game with its players' replies, for the tests of a turn from them: the forms written
// by the forms library, the replies made by Python's email package as mail programs make them
// (tests/mail_in/turn_replies.py), saved into BEISPIEL.EIN/ beside a fresh copy of the game, and
// the turn that typing the same orders saves, to compare with.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/evaluation_run.h"
#include "forms/form_text.h"
#include "forms/kennung.h"
#include "gamefile/game_file.h"
#include "state/game_state.h"
#include "support/run_torvel.h"
#include "support/stream_screen.h"

namespace replies_game {

namespace fs = std::filesystem;

inline const fs::path kSample = fs::path(TORVEL_SOURCE_DIR) / "sample/BEISPIEL.DAT";

// The README's turn: player 1's orders typed, the other four without orders.
inline const std::string kTyped =
    "BEISPIEL\r1.3.2027\r\rj200\r150\r-50\r0\r100\r50\r-20\rjnjnjnjnj\r";
// The same turn from the replies: Enter after the list, player 1's screen only confirmed.
inline const std::string kFromReplies = "BEISPIEL\r1.3.2027\r\r\rjnjnjnjnj\r";
// Where the turn files the replies it read.
inline const fs::path kFiled = "BEISPIEL.ARCHIV/1901-1/EIN";
inline const std::string kFormComment =
    "# Zug aus BEISPIEL.EIN/: \"joerg.eml\", von Jörg Müller <joerg@example.org>";

// The lines of a file without its comment lines.
inline std::string WithoutComments(const std::string& text) {
  std::string kept;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    if (text[at] != '#') kept += text.substr(at, end - at);
    at = end;
  }
  return kept;
}

class RepliesRun : public testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeScratchDir("replies-run");
    typed_ = Game("getippt");
    ASSERT_EQ(RunTorvel(typed_, kTyped).exitCode, 0);
  }
  void TearDown() override { fs::remove_all(root_); }

  // A fresh copy of the sample game.
  fs::path Game(const std::string& name) {
    const fs::path dir = root_ / name;
    fs::create_directory(dir);
    fs::copy_file(kSample, dir / "BEISPIEL.DAT");
    return dir;
  }

  // The sample game with its key, its players' forms and their replies in BEISPIEL.EIN/.
  fs::path GameWithReplies(const std::string& name) {
    const fs::path dir = Game(name);
    const fs::path forms = root_ / (name + "-formulare");
    fs::create_directory(forms);
    InitializeModules();
    ReadGameFileQuietly((dir / "BEISPIEL.DAT").string());
    const std::string key = NewSecretFileBytes();
    WriteWholeFile(dir / "BEISPIEL.KEY", key);
    FormSecret secret;
    EXPECT_TRUE(ReadSecretFile(key, secret));
    for (int p = 1; p <= game.numPlayers; ++p) {
      WriteWholeFile(forms / FormFileName(p), FormText(p, "1.3.2027", secret));
    }
    const std::string command = "python3 " TORVEL_SOURCE_DIR
                                "/tests/mail_in/turn_replies.py "
                                "sample " +
                                forms.string() + " " + (dir / "BEISPIEL.EIN").string();
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return dir;
  }

  // Every file of the turn as the typed run saved it; the journal aside from its comments.
  void ExpectTypedTurn(const fs::path& dir) {
    for (const char* ext : {"AUS", "TAB", "HTM", "DAT", "OLD"}) {
      const std::string name = std::string("BEISPIEL.") + ext;
      EXPECT_EQ(ReadWholeFile(dir / name), ReadWholeFile(typed_ / name)) << name;
    }
    EXPECT_EQ(WithoutComments(ReadWholeFile(dir / "BEISPIEL.PRO")),
              WithoutComments(ReadWholeFile(typed_ / "BEISPIEL.PRO")));
  }

  // The names and bytes of every file below a folder.
  static std::string Contents(const fs::path& folder) {
    std::string text;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_directory()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      text += fs::relative(file, folder).string() + "\n" + ReadWholeFile(file) + "\n";
    }
    return text;
  }

  fs::path root_;
  fs::path typed_;
};

}  // namespace replies_game
