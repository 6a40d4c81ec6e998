// The turn's folder of the archive: a copy of each file of the game that the turn puts in place,
// NAME.OLD as the game file was read (not its line copy), the journal, and never a file made once.

#include "journal/turn_archive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "gamefile/atomic_write.h"
#include "gamefile/game_file_read.h"
#include "support/console_fixture.h"

namespace {

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(TurnArchive, FilesTheTurnsFilesWithTheGameFileAsReadAndNeverAFileMadeOnce) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("torvel-archive-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  StartTestConsole();
  ResetTurnCommit();
  // Read with LF alone: its line copy, which NAME.OLD gets, differs from it.
  const std::string read = "Partie\nalt\n";
  Put("SPIEL.DAT", read);
  const GameFileBytes& gameFile = ReadTurnGameFile("SPIEL");
  ASSERT_EQ(gameFile.lineCopy, "Partie\r\nalt\r\n");
  StageReplacement("SPIEL.OLD", gameFile.lineCopy, CommitPlace::kBackup);
  StageReplacement("SPIEL.AUS", "Bericht\r\n");
  StageFileOnce("SPIEL.KEY", "geheim\r\n", 0600);
  StageChangedFile("SPIEL.WEB/index.html", "<p/>\r\n");
  StageReplacement("SPIEL.DAT", "neu\r\n", CommitPlace::kGameFile);
  KeepJournalForTheArchive("SPIEL", "1905-2", "SPIEL.PRO", "Protokoll\r\n");
  FileTurnInArchive();
  CommitTurn();
  const auto folder = dir / "SPIEL.ARCHIV" / "1905-2";
  std::set<std::string> filed;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    filed.insert(entry.path().filename().string());
  }
  EXPECT_EQ(filed, (std::set<std::string>{"SPIEL.AUS", "SPIEL.DAT", "SPIEL.OLD", "SPIEL.PRO"}));
  EXPECT_EQ(Bytes(folder / "SPIEL.OLD"), read);
  EXPECT_EQ(Bytes(dir / "SPIEL.OLD"), "Partie\r\nalt\r\n");
  EXPECT_EQ(Bytes(folder / "SPIEL.DAT"), "neu\r\n");
  EXPECT_EQ(Bytes(folder / "SPIEL.AUS"), "Bericht\r\n");
  EXPECT_EQ(Bytes(folder / "SPIEL.PRO"), "Protokoll\r\n");
  EXPECT_EQ(Bytes(dir / "SPIEL.KEY"), "geheim\r\n");
  std::filesystem::current_path(saved);
  std::filesystem::remove_all(dir);
}

}  // namespace
