// The list of the replies on the console: a page of whole entries at a time, the page's number
// and the wait on line 24; a key script gives it exactly its Enter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mail_in/replies_screen.h"
#include "state/run_end.h"
#include "support/console_fixture.h"

namespace {

// An entry of the list: its first line and the lines that go on it.
void AddEntry(std::vector<std::string>& lines, const std::string& first, int more) {
  lines.push_back(first);
  for (int i = 0; i < more; ++i) lines.push_back("    weiter " + std::to_string(i + 1));
}

TEST(RepliesScreen, AShortListStandsFromLineTwoWithTheWaitOnLine24) {
  StartTestConsole("\r");
  ShowRepliesScreen({" Antworten in BSP.EIN/:", " Spieler 1 (Jörg): keine Antwort."});
  EXPECT_EQ(TrimmedLine(1), "");
  EXPECT_EQ(TrimmedLine(2), " Antworten in BSP.EIN/:");
  EXPECT_EQ(TrimmedLine(3), " Spieler 1 (J\x94rg): keine Antwort.");
  EXPECT_EQ(TrimmedLine(4), "");
  EXPECT_EQ(TrimmedLine(24), std::string(42, ' ') + "...weiter mit Return");
}

// 20 lines of one-line entries, then one of two lines: it begins the second page whole.
TEST(RepliesScreen, AnEntryThatDoesNotFitBeginsTheNextPage) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 20; ++i) AddEntry(lines, " Eintrag " + std::to_string(i), 0);
  AddEntry(lines, " Eintrag 21", 1);
  StartTestConsole("\r");
  ShowRepliesScreen(lines);
  EXPECT_EQ(TrimmedLine(21), " Eintrag 20");
  EXPECT_EQ(TrimmedLine(22), "");
  EXPECT_EQ(TrimmedLine(24), " Seite 1 von 2, bl\x84ttern mit Bild auf/ab" + std::string(2, ' ') +
                                 "...weiter mit Return");
}

TEST(RepliesScreen, AKeyScriptMustGiveItsEnter) {
  StartTestConsole("j");
  try {
    ShowRepliesScreen({" Antworten in BSP.EIN/:"});
    ADD_FAILURE() << "the list took another key than Enter";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exitCode, kExitError);
    EXPECT_EQ(end.message,
              " Fehler: Auf die Liste der Antworten folgt in den Tasten \"j\" statt "
              "Return.");
  }
}

}  // namespace
