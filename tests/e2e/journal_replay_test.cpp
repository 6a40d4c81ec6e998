// Replays of edited journals in whole runs: the game master's comments are carried into the
// journal the run writes, where they stood, and a line the dialogue cannot take as written is
// named in a message that shows every character it can.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/example_turn.h"
#include "support/run_torvel.h"

namespace {

namespace fs = std::filesystem;
using namespace example;

// The game master's comment lines in a journal of the example turn: in the header, among the
// first player's answers (an empty line too) and, for the whole turn, before the third player's.
std::string WithComments(std::string journal, bool wholeTurn) {
  journal = Replaced(journal, "Abgabetermin:", "# Termin laut Rundbrief\r\nAbgabetermin:");
  journal = Replaced(journal, "Spieler 1 (Ahab), Land 2",
                     "# Ahab hat nachgebessert\r\n\r\nSpieler 1 (Ahab), Land 2");
  if (wholeTurn) {
    journal = Replaced(journal, "Spieler 3 (Cora): Zug",
                       "# Cora: Brief kam zu sp\xc3\xa4t\r\nSpieler 3 (Cora): Zug");
  }
  return journal;
}

// A redo of the finished turn from an edited journal, and the resume of a cut one: the journal
// the run writes holds the comments where the edited one held them.
TEST(JournalReplay, CommentsAreCarriedWhereTheyStood) {
  const fs::path typed = FreshExample("typed");
  ASSERT_EQ(RunTorvel(typed, Replaced(Keys(), "j183\r", "j150\r")).exitCode, 0);
  const std::string typedJournal = ReadWholeFile(typed / "BSP.PRO");
  fs::remove_all(typed);

  {
    SCOPED_TRACE("redo");
    const fs::path dir = FreshExample("comments");
    ASSERT_EQ(RunTorvel(dir, Keys()).exitCode, 0);
    const std::string ending = "Ende der Antworten\r\n";
    std::string edited =
        WithComments(Replaced(ReadWholeFile(dir / "BSP.PRO"), "): +183", "): +150"), true);
    edited = Replaced(edited, ending, "# vor dem Ende\r\n" + ending + "# danach\r\n");
    WriteWholeFile(dir / "BSP.PRO", edited);
    const TorvelResult r = RunTorvel(dir, "BSP\r\r", {"--protokoll"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string expected = Replaced(WithComments(typedJournal, true), ending,
                                          "# vor dem Ende\r\n" + ending + "# danach\r\n");
    EXPECT_EQ(ReadWholeFile(dir / "BSP.PRO"), expected);
    EXPECT_EQ(ReadWholeFile(dir / "BSP.ARCHIV/1905-2.2/BSP.PRO"), expected);
    fs::remove_all(dir);
  }
  {
    SCOPED_TRACE("resume");
    const fs::path dir = FreshExample("comments");
    const std::string keys = Keys();
    ASSERT_EQ(RunTorvel(dir, keys.substr(0, 27)).exitCode, 2);  // player 1 confirmed
    WriteWholeFile(dir / "BSP.PRO",
                   WithComments(ReadWholeFile(dir / "BSP.PRO"), false) + "# bis hier\r\n");
    const TorvelResult r = RunTorvel(dir, "BSP\r" + keys.substr(27), {"--protokoll"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string expected =
        Replaced(WithComments(Uninterrupted().at("BSP.PRO"), false), "Spieler 2 (Bruno): Zug",
                 "# bis hier\r\nSpieler 2 (Bruno): Zug");
    EXPECT_EQ(ReadWholeFile(dir / "BSP.PRO"), expected);
    fs::remove_all(dir);
  }
}

// A label with characters that code page 437 lacks (the euro sign, an emoji) is quoted with a
// "?" for each; the glyph of a control byte comes back as that byte.
TEST(JournalReplay, ALineIsQuotedWithEveryCharacterTheScreenHas) {
  const fs::path dir = FinishedTurnReadyToRedo("glyphs");
  WriteWholeFile(
      dir / "BSP.PRO",
      Replaced(ReadWholeFile(dir / "BSP.PRO"), "Spieler 1 (Ahab), Land 1",
               "Spieler 1 (Ahab \xe2\x82\xac\xf0\x9f\x98\x80\xe2\x98\xba\xc3\xa4), Land 1"));
  const TorvelResult r = RunTorvel(dir, "BSP\r\r", {"--protokoll"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find(" Fehler in BSP.PRO, Zeile 10: Hier steht \"Spieler 1 (Ahab ??\xe2\x98\xba"
                       "\xc3\xa4), Land 1 (Frankreich): +183\""),
            std::string::npos)
      << r.err;
  fs::remove_all(dir);
}

// A value that is well formed but whose keys do not end its field (a sale of more than is held,
// whose first digit the editor drops, leaves the line with its sign alone) stops the replay at
// that line, and never reads on from the keys that come after the journal.
TEST(JournalReplay, AValueWhoseKeysRunOutBeforeTheFieldEndsIsNamed) {
  const fs::path dir = MakeScratchDir("runout");
  WriteWholeFile(dir / "BSP.DAT",
                 Replaced(ReadWholeFile(kData / "BSP.DAT"), "     400 (Lira)", "       4 (Lira)"));
  const std::string keys = Replaced(Keys(), "-100\r", "-4\r");
  ASSERT_EQ(RunTorvel(dir, keys).exitCode, 0);
  WriteWholeFile(dir / "BSP.PRO",
                 Replaced(ReadWholeFile(dir / "BSP.PRO"), "(Italien): -4", "(Italien): -9"));
  const auto before = Tree(dir);
  const TorvelResult r = RunTorvel(dir, "BSP\r" + keys.substr(4), {"--protokoll"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.err,
            " Fehler in BSP.PRO, Zeile 11: \"-9\" nimmt der Dialog so nicht an. Es wurde nichts "
            "gespeichert; alle Dateien sind unverändert.\n");
  EXPECT_EQ(Tree(dir), before);
  fs::remove_all(dir);
}

}  // namespace
