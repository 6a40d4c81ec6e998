// The turns of an archive that the program itself wrote: a game of four turns, the second one
// done again, read back as the web folder is made again from it, and every number compared with
// what the turn's NAME.TAB shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "state/cp437.h"
#include "support/run_torvel.h"
#include "web/archive_turns.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGame = fs::path(TORVEL_SOURCE_DIR) / "tests/e2e/data/dreier";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos;
       end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

// "599.90" as 59990, "41" (a final SP value) as 4100.
int64_t Hundredths(const std::string& text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return std::stoll(text) * 100;
  const int64_t whole = std::stoll(text.substr(0, point));
  const int64_t cents = std::stoll(text.substr(point + 1));
  return text[0] == '-' ? whole * 100 - cents : whole * 100 + cents;
}

// Compares the record with the turn's NAME.TAB: rates and centres, every player's value and
// place in both tables.
void ExpectAsInTable(const TurnRecord& turn, const std::string& tab) {
  const std::vector<std::string> lines = Lines(tab);
  const std::size_t players = turn.players.size();
  ASSERT_GE(lines.size(), 2 * players + 8);
  const std::vector<std::string> rates = Fields(lines[players + 2]);
  const std::vector<std::string> centres = Fields(lines[players + 4]);
  ASSERT_EQ(rates.size(), turn.countries.size() + 1);
  for (std::size_t c = 0; c < turn.countries.size(); ++c) {
    EXPECT_EQ(turn.countries[c].rate, rates[c] == " " ? 0 : Hundredths(rates[c])) << c;
    const bool counted = centres[c] != " " && centres[c] != "EX !";
    EXPECT_EQ(turn.countries[c].centres, counted ? std::stoi(centres[c]) : 0) << c;
  }
  std::map<std::string, const PlayerPoint*> byName;
  for (const PlayerPoint& player : turn.players) byName[player.pseudonym] = &player;
  ASSERT_EQ(byName.size(), players);
  ASSERT_EQ(lines[players + 6], "Geldtabelle:");
  for (std::size_t k = 1; k <= players; ++k) {
    const std::vector<std::string> money = Fields(lines[players + 6 + k]);
    const std::vector<std::string> sp = Fields(lines[2 * players + 7 + k]);
    ASSERT_EQ(money.size(), 6u);
    ASSERT_EQ(sp.size(), 6u);
    EXPECT_EQ(money[1], std::to_string(k) + ".");
    EXPECT_EQ(byName.at(money[3])->moneyPlace, static_cast<int32_t>(k));
    EXPECT_EQ(byName.at(money[3])->money, Hundredths(money[4].substr(0, money[4].size() - 3)));
    EXPECT_EQ(byName.at(sp[3])->spPlace, static_cast<int32_t>(k));
    EXPECT_EQ(byName.at(sp[3])->sp, Hundredths(sp[4].substr(0, sp[4].size() - 3)));
  }
  EXPECT_EQ(turn.gameOver, lines[2 * players + 7] == "Endgültige SP-Tabelle:"_cp);
}

TEST(ProgramArchive, HoldsTheTurnsAsTheirReportsShowThem) {
  const fs::path dir = MakeScratchDir("web-program");
  ASSERT_FALSE(dir.empty());
  fs::copy_file(kGame / "DREIERSP.DAT", dir / "DREIERSP.DAT");
  // A key script is never offered the journal: a turn done again is typed afresh.
  const auto play = [&](int run) {
    const std::string keys = ReadWholeFile(kGame / ("run" + std::to_string(run)) / "keys.txt");
    const TorvelResult r = RunTorvel(dir, keys);
    ASSERT_EQ(r.exitCode, 0) << "run " << run << ": " << r.err;
  };
  play(1);
  play(2);
  // The second turn done again from the game file it started from.
  fs::copy_file(dir / "DREIERSP.OLD", dir / "DREIERSP.DAT", fs::copy_options::overwrite_existing);
  play(2);
  play(3);
  play(4);
  const fs::path archive = dir / "DREIERSP.ARCHIV";
  ASSERT_TRUE(fs::is_directory(archive / "1901-2.2"));
  ASSERT_TRUE(fs::is_directory(archive / "1901-2.abgelehnt"));
  // Only the redo's folder counts for its turn: the first one is not even read.
  WriteWholeFile(archive / "1901-2" / "DREIERSP.DAT", "kaputt\r\n");

  const std::vector<TurnWithPage> turns = ArchivedTurns((dir / "DREIERSP").string());
  ASSERT_EQ(turns.size(), 4u);
  const char* keys[] = {"1901-1", "1901-2", "1902-1", "1902-2"};
  const char* folders[] = {"1901-1", "1901-2.2", "1902-1", "1902-2"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(keys[i]);
    const TurnRecord& turn = turns[static_cast<std::size_t>(i)].record;
    EXPECT_EQ(TurnKeyOf(turn), keys[i]);
    const fs::path expected = kGame / ("run" + std::to_string(i + 1));
    EXPECT_EQ(turns[static_cast<std::size_t>(i)].page, ReadWholeFile(expected / "expected.HTM"));
    EXPECT_EQ(ReadWholeFile(archive / folders[i] / "DREIERSP.TAB"),
              ReadWholeFile(expected / "expected.TAB"));
    ExpectAsInTable(turn, ReadWholeFile(expected / "expected.TAB"));
  }
  EXPECT_TRUE(turns.back().record.gameOver);
  fs::remove_all(dir);
}

}  // namespace
