// Whole games of several turns, each turn one run of the built program fed by a key script;
// each run's NAME.DAT is the next run's input. After every run each file it wrote is compared
// byte for byte with golden files worked out by hand (see WORKING.md beside the data), and
// NAME.OLD with the NAME.DAT that the run started from.
//
// Dreierspiel (DREIERSP, 4 turns): a rejected pass after a cut, a cut of two purchases whose
// factor (5/7 as a Real48) truncates 100 and 40 units to 99 and 39, cash conversions just
// above a tie (100/3 stored a little low), two NMR players, a single-purchase cut by integer
// division, a cut with no money at all, a centre dialogue rejected once, a country eliminated,
// and the end by time in the last year's centre season.
// Siegpartie (sieg, 3 turns): a hand-written first file normalised on its first rewrite, lower
// case file names, four players with equal values sorted by the selection sort, and the end by
// victory with a negative victoryCentres (threshold falling with the year), won by two
// countries at once, one of them with exactly the threshold; then one more turn on the file
// written after the end, which is evaluated like any other (nobody sends orders, nobody holds a
// currency, one country meets the lower threshold of the next year).
// Rundungspartie (RUNDUNG, 1 turn): ten players (two-column old places, "=="), pseudonyms of 16
// and 17 characters, a cost per SP and a cut factor that lie on a decimal tie but are stored
// a little below it (4.075 shown 4.07, 0.500125 shown 0.50012), and cash conversions at an
// exact cheapest cost per SP of 4.0, where halves go to the even neighbour.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_torvel.h"
#include "support/stream_screen.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(TORVEL_SOURCE_DIR) / "tests/e2e/data";

struct Game {
  std::string dataDir;   // below tests/e2e/data
  std::string baseName;  // as the files are named
  int runs;
};

const Game kDreier{"dreier", "DREIERSP", 4};
const Game kSieg{"sieg", "sieg", 3};
const Game kRundung{"rundung", "RUNDUNG", 1};

fs::path RunDir(const Game& g, int run) {
  return kData / g.dataDir / ("run" + std::to_string(run));
}

// Runs turn `run` of game g in dir, whose NAME.DAT is the turn's input, and compares every file.
// Returns what the program wrote to the terminal.
std::string PlayTurn(const Game& g, int run, const fs::path& dir) {
  SCOPED_TRACE(g.baseName + " run " + std::to_string(run));
  const std::string input = ReadWholeFile(dir / (g.baseName + ".DAT"));
  const fs::path expected = RunDir(g, run);
  const TorvelResult r = RunTorvel(dir, ReadWholeFile(expected / "keys.txt"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string& b = g.baseName;
  EXPECT_EQ(ListDir(dir), b + ".ARCHIV\n" + b + ".AUS\n" + b + ".DAT\n" + b + ".HTM\n" + b +
                              ".LCK\n" + b + ".OLD\n" + b + ".PRO\n" + b + ".TAB\n");
  EXPECT_EQ(ReadWholeFile(dir / (b + ".OLD")), input);
  EXPECT_EQ(ReadWholeFile(dir / (b + ".AUS")), ReadWholeFile(expected / "expected.AUS"));
  EXPECT_EQ(ReadWholeFile(dir / (b + ".TAB")), ReadWholeFile(expected / "expected.TAB"));
  EXPECT_EQ(ReadWholeFile(dir / (b + ".HTM")), ReadWholeFile(expected / "expected.HTM"));
  EXPECT_EQ(ReadWholeFile(dir / (b + ".DAT")), ReadWholeFile(expected / "expected.DAT"));
  return r.out;
}

// The whole game in one directory: every run starts from the NAME.DAT the previous run wrote.
std::vector<std::string> PlayGame(const Game& g) {
  const fs::path dir = MakeScratchDir("multi-" + g.dataDir);
  fs::copy_file(kData / g.dataDir / (g.baseName + ".DAT"), dir / (g.baseName + ".DAT"));
  std::vector<std::string> screens;
  for (int run = 1; run <= g.runs; ++run) {
    screens.push_back(PlayTurn(g, run, dir));
    if (::testing::Test::HasFailure()) break;  // later turns would only repeat the difference
  }
  fs::remove_all(dir);
  return screens;
}

TEST(MultiTurn, DreierspielFourTurnsToTheEndByTime) {
  const std::vector<std::string> out = PlayGame(kDreier);
  ASSERT_EQ(out.size(), 4u);
  // What the console told the game master along the way.
  EXPECT_TRUE(StreamShowedText(out[0], "Einkäufe werden gekürzt (Faktor: 0.67442)"));
  EXPECT_TRUE(StreamShowedText(out[0], "Einkäufe werden gekürzt (Faktor: 0.71429)"));
  EXPECT_TRUE(StreamShowedText(out[1], " So viele Zentren gibt es gar nicht!"));
  EXPECT_TRUE(StreamShowedText(out[1], " Es sind noch 3 Zentren neutral!"));
  EXPECT_TRUE(StreamShowedText(out[2], "Einkäufe werden gekürzt (Faktor: 0.42857)"));
  EXPECT_TRUE(StreamShowedText(out[3], "Einkäufe werden gekürzt (Faktor: 0.00000)"));
  EXPECT_TRUE(StreamShowedText(out[3], " Alle Zentren sind vergeben!"));
  EXPECT_TRUE(StreamShowedText(out[3], "ist bereits ex!"));
  for (std::size_t run = 0; run < 3; ++run) {
    EXPECT_FALSE(StreamShowedText(out[run], "Partie-Ende")) << run + 1;
  }
  EXPECT_EQ(StreamShowings(out[3], " Partie-Ende durch Zeitablauf!").size(), 1u);
  EXPECT_FALSE(StreamShowedText(out[3], "Siegbedingung erreicht"));
}

TEST(MultiTurn, SiegpartieEndsByVictoryAndGoesOnAfterTheEnd) {
  const std::vector<std::string> out = PlayGame(kSieg);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_FALSE(StreamShowedText(out[0], "Siegbedingung"));  // threshold 7 in year 1
  EXPECT_FALSE(StreamShowedText(out[0], "Gesamt-Zahl"));    // totalCentres 0: no total
  const auto ost = StreamShowings(out[1], " Ostland hat die Siegbedingung erreicht!");
  const auto insel = StreamShowings(out[1], " Inselreich hat die Siegbedingung erreicht!");
  ASSERT_EQ(ost.size(), 1u);
  ASSERT_EQ(insel.size(), 1u);
  EXPECT_LT(ost[0], insel[0]);  // in country order
  EXPECT_FALSE(StreamShowedText(out[1], "Bergland hat"));
  EXPECT_FALSE(StreamShowedText(out[1], "Zeitablauf"));
  // Year 3: the threshold is 5; Inselreich has 5, Ostland 4.
  EXPECT_EQ(StreamShowings(out[2], " Inselreich hat die Siegbedingung erreicht!").size(), 1u);
  EXPECT_FALSE(StreamShowedText(out[2], "Ostland hat"));
}

TEST(MultiTurn, RundungspartieRoundsByTheStoredReals) {
  const std::vector<std::string> out = PlayGame(kRundung);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(StreamShowedText(out[0], "Einkäufe werden gekürzt (Faktor: 0.50012)"));
  // Tael on the order screens: 40 centres, rate 1.63, 4.075 stored as 4.0749999...
  EXPECT_TRUE(StreamShowedText(out[0], "  40   1.63    4.07  (     0): "));
  EXPECT_FALSE(StreamShowedText(out[0], "Neue Verteilung"));  // not the centre season
}

// The game master may write the first game file with line feeds alone: the turn is the same,
// and NAME.OLD, the line-by-line copy, holds its lines with CR LF.
TEST(MultiTurn, AHandWrittenFileWithLineFeedsAlonePlaysTheSameTurn) {
  const fs::path dir = MakeScratchDir("multi-lf");
  std::string crlf = ReadWholeFile(kData / "sieg/sieg.DAT");
  std::string lf;
  for (char ch : crlf) {
    if (ch != '\r') lf += ch;
  }
  ASSERT_NE(lf, crlf);
  WriteWholeFile(dir / "sieg.DAT", lf);
  const TorvelResult r = RunTorvel(dir, ReadWholeFile(RunDir(kSieg, 1) / "keys.txt"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(dir / "sieg.OLD"), crlf);
  for (const char* ext : {".AUS", ".TAB", ".HTM", ".DAT"}) {
    EXPECT_EQ(ReadWholeFile(dir / (std::string("sieg") + ext)),
              ReadWholeFile(RunDir(kSieg, 1) / (std::string("expected") + ext)))
        << ext;
  }
  fs::remove_all(dir);
}

// Each turn on its own, from the golden game file of the turn before, so that a difference
// shows in the turn that causes it and not in every later one.
struct Turn {
  const Game* game;
  int run;
};

std::vector<Turn> AllTurns() {
  std::vector<Turn> all;
  for (const Game* g : {&kDreier, &kSieg, &kRundung}) {
    for (int run = 1; run <= g->runs; ++run) all.push_back({g, run});
  }
  return all;
}

class SingleTurn : public ::testing::TestWithParam<std::size_t> {};

TEST_P(SingleTurn, FromTheGoldenGameFileBefore) {
  const Turn turn = AllTurns().at(GetParam());
  const Game& g = *turn.game;
  const fs::path dir = MakeScratchDir("turn-" + g.dataDir);
  const fs::path input = turn.run == 1 ? kData / g.dataDir / (g.baseName + ".DAT")
                                       : RunDir(g, turn.run - 1) / "expected.DAT";
  fs::copy_file(input, dir / (g.baseName + ".DAT"));
  PlayTurn(g, turn.run, dir);
  fs::remove_all(dir);
}

std::string TurnName(const ::testing::TestParamInfo<std::size_t>& info) {
  const Turn turn = AllTurns().at(info.param);
  return turn.game->dataDir + "_run" + std::to_string(turn.run);
}

INSTANTIATE_TEST_SUITE_P(Games, SingleTurn, ::testing::Range<std::size_t>(0, AllTurns().size()),
                         TurnName);

}  // namespace
