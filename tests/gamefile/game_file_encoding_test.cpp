// Game files in UTF-8: read as their code page 437 form, written back in code page 437.

#include "gamefile/game_file_encoding.h"

#include <string>
#include <vector>

#include "game_file_test_support.h"
#include "state/cp437.h"
#include "state/game_state.h"

namespace {

using GameFileEncoding = FileTest;

// What a read leaves: the header on the console and the game file the writer makes of it.
struct ReadResult {
  std::vector<std::string> screen;
  std::string written;
};

ReadResult ReadAndWriteBack(const std::string& bytes) {
  ReadResult result;
  const RunEnd end = ReadAsGameFile(bytes);
  EXPECT_EQ(end.exitCode, -1) << end.message;
  for (int y = 1; y <= 25; ++y) result.screen.push_back(TrimmedLine(y));
  WriteAndCommitGameFile("SPIEL");
  result.written = FileBytes("SPIEL.DAT");
  return result;
}

TEST_F(GameFileEncoding, AUtf8FileReadsAsItsCodePage437Twin) {
  const ReadResult twin = ReadAndWriteBack(DataFile("example.dat"));
  EXPECT_EQ(twin.written, DataFile("example.dat"));  // the twin is in the writer's form
  const std::string utf8 = DataFile("example_utf8.dat");
  ASSERT_NE(utf8, DataFile("example.dat"));
  for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8}) {  // also after a byte order mark
    const ReadResult read = ReadAndWriteBack(bytes);
    EXPECT_EQ(read.screen, twin.screen);
    EXPECT_EQ(game.gameMasterName, "Hans Müller"_cp);
    EXPECT_EQ(read.written, twin.written);
  }
}

TEST_F(GameFileEncoding, ACharacterWithoutACodePage437FormIsRefused) {
  std::vector<std::string> lines = SplitLines(DataFile("example_utf8.dat"));
  lines[32] =
      "Graf \xE2\x82\xAC"
      "ahl";  // the pseudonym, with a euro sign
  std::string bytes = JoinLines(lines);
  RunEnd end = ReadAsGameFile(bytes);
  EXPECT_EQ(end.exitCode, kExitError);
  EXPECT_EQ(end.message,
            " Fehler in SPIEL.DAT, Zeile 33: Das Zeichen U+20AC in Spalte 6 gibt es in Codepage "
            "437 nicht; bitte ersetzen.");
  EXPECT_EQ(FileBytes("SPIEL.DAT"), bytes);

  // Lines that end in LF alone are counted the same; a character beyond the BMP is named whole.
  lines[32] = "Graf Zahl";
  lines[20] = "\xC3\x96sterreich \xF0\x9F\x98\x80";
  bytes.clear();
  for (const std::string& line : lines) bytes += line + "\n";
  end = ReadAsGameFile(bytes);
  EXPECT_EQ(end.message,
            " Fehler in SPIEL.DAT, Zeile 21: Das Zeichen U+1F600 in Spalte 12 gibt es in "
            "Codepage 437 nicht; bitte ersetzen.");
}

TEST_F(GameFileEncoding, OnlyAWholeValidUtf8FileWithAWideCharacterIsUtf8) {
  const struct {
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"", false},
      {"Ahab\r\n", false},               // ASCII reads the same either way
      {"B\x94rse\r\n", false},           // code page 437
      {"B\xC3\xB6rse\r\n", true},        // UTF-8
      {"B\xC3\xB6rse \x94\r\n", false},  // mixed: one byte is no UTF-8
      {"\xC3\xB6\xC3", false},           // cut at the end
      {"\xC0\xB6", false},               // overlong
      {"\xED\xA0\x80", false},           // a surrogate half
      {"\xE2\x94\x9C\xC3\xA4", true},    // could be code page 437 too; UTF-8 wins
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsUtf8GameFile(c.bytes), c.utf8) << c.bytes;
  }
}

}  // namespace
