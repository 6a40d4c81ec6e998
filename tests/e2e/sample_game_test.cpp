// The bundled sample game (sample/BEISPIEL.DAT) is a valid game file in the writer's form and
// plays through a whole turn. The standings on the order screens were worked out by hand:
// the cheapest cost per SP is Türkei's 0.80 / 3 = 26.67 Kj, so cash converts at 3/80 SP per Kj.
//   Jörg Müller: money 1000.00 + 100 * 1.50 + 50 * 1.30 + 20 * 0.80 = 1231.00 (3rd of 5);
//                SP 100*3 + 50*3 + 20*3 + 100000 * 3/80 (3750) = 4260 -> 42.60 (3rd).
//   Kühne Kapitänin: money 1500.00 + 10 * (1.50 + 1.20 + 1.30 + 0.90 + 1.00 + 1.10 + 0.80) =
//                1578.00 (1st); SP 10 * 22 centres + 150000 * 3/80 (5625) = 5845 -> 58.45
//                (1st); the pseudonym is shown with its first 14 characters.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_torvel.h"
#include "support/stream_screen.h"

namespace {

namespace fs = std::filesystem;

TEST(SampleGame, ATurnWithoutOrdersRunsThroughAndCopiesTheFileUnchanged) {
  const fs::path sample = fs::path(TORVEL_SOURCE_DIR) / "sample/BEISPIEL.DAT";
  const auto dir = MakeScratchDir("sample");
  fs::copy_file(sample, dir / "BEISPIEL.DAT");
  std::string keys = "BEISPIEL\r15.03.1901\r\r";
  for (int p = 1; p <= 5; ++p) keys += "nj";
  keys += "\r";
  const TorvelResult r = RunTorvel(dir, keys);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ListDir(dir),
            "BEISPIEL.ARCHIV\nBEISPIEL.AUS\nBEISPIEL.DAT\nBEISPIEL.HTM\nBEISPIEL.LCK\n"
            "BEISPIEL.OLD\nBEISPIEL.PRO\nBEISPIEL.TAB\n");
  // A file in the writer's form is copied to NAME.OLD byte for byte.
  EXPECT_EQ(ReadWholeFile(dir / "BEISPIEL.OLD"), ReadWholeFile(sample));
  // The header line fits on its line (79 characters).
  EXPECT_TRUE(StreamShowedText(r.out,
                               " Partiename: Börsenpartie Beispiel (Diplomacy mit Börse,  GM: Hans "
                               "Spielleiter)"));
  EXPECT_TRUE(StreamShowedText(r.out, " Aktueller Zug: Frühjahr 1901"));
  EXPECT_TRUE(StreamShowedText(r.out, " Die Daten von 5 Spielern wurden gelesen."));
  // The players' standings, as the terminal showed them while it took the output.
  EXPECT_TRUE(StreamShowedText(r.out, " Pseudonym: Jörg Müller" + std::string(10, ' ') +
                                          " SP:     42.60 (3.)  Geld:   1231.00 (3.)"));
  EXPECT_TRUE(StreamShowedText(r.out, " Pseudonym: Kühne Kapitäni" + std::string(10, ' ') +
                                          " SP:     58.45 (1.)  Geld:   1578.00 (1.)"));
  EXPECT_TRUE(StreamShowedText(r.out, " Die Daten von 5 Spielern wurden gespeichert."));
  // The rewritten game is the next season of the same game and can be read again.
  const std::string next = ReadWholeFile(dir / "BEISPIEL.DAT");
  EXPECT_NE(next.find("       2 (aktuelle Jahreszeit)\r\n"), std::string::npos);
  const TorvelResult again =
      RunTorvel(dir, "BEISPIEL\r\r\r" + std::string("njnjnjnjnj") + "3\r3\r3\r3\r3\r4\r3\rj\r");
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(ReadWholeFile(dir / "BEISPIEL.OLD"), next);
  fs::remove_all(dir);
}

}  // namespace
