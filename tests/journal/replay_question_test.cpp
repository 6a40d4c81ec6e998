// The questions that offer a journal: where an unfinished one goes on is named by its last answer
// (inside a player's screen, after his confirmation, in the centre dialogue), and a line that
// names no player of the table is no place at all, never an internal error.

#include "journal/replay_question.h"

#include <gtest/gtest.h>

#include <string>

#include "journal/journal_lines.h"
#include "state/cp437.h"

namespace {

// An unfinished journal with these answer lines (UTF-8, CR LF).
JournalFile Unfinished(const std::string& lines) {
  return ParseJournal(std::string(kJournalMark) +
                      "\r\nPartie: P\r\nZug: 1905-2 (Herbst 1905)\r\nSpieldatei: 1 Bytes\r\n" +
                      lines);
}

TEST(ReplayQuestion, NamesWhereAnUnfinishedTurnGoesOn) {
  const std::string deadline = "Abgabetermin: \"12.04.2003\"\r\n";
  const std::string first = deadline +
                            "Spieler 1 (Ahab): Zug liegt vor: j\r\n"
                            "Spieler 1 (Ahab), Land 1 (Frankreich): +183\r\n"
                            "Spieler 1 (Ahab): Alles okay: j\r\n";
  struct Case {
    const char* what;
    std::string lines;
    std::string question;  // UTF-8, after " BSP.PRO: "
  };
  const Case cases[] = {
      {"nothing answered", "", "begonnene Auswertung fortsetzen?"},
      {"the deadline alone", deadline, "begonnene Auswertung fortsetzen?"},
      {"inside the first screen", deadline + "Spieler 1 (Ahab): Zug liegt vor: j\r\n",
       "Auswertung bei Spieler 1 (Ahab) fortsetzen?"},
      {"after the first screen", first, "Auswertung nach Spieler 1 (Ahab) fortsetzen?"},
      {"inside the second screen, after an order",
       first + "Spieler 2 (B\xc3\xa4rbel): Zug liegt vor: j\r\n"
               "Spieler 2 (B\xc3\xa4rbel), Land 1 (Frankreich): +5\r\n",
       "Auswertung bei Spieler 2 (B\xc3\xa4rbel) fortsetzen?"},
      {"a pseudonym with a parenthesis and a colon",
       first + "Spieler 2 (Graf (Zahl): X): Zug liegt vor: j\r\n",
       "Auswertung bei Spieler 2 (Graf (Zahl): X) fortsetzen?"},
      {"a long pseudonym is cut as on the order screen",
       first + "Spieler 2 (Ein sehr langes Pseudonym): Alles okay: j\r\n",
       "Auswertung nach Spieler 2 (Ein sehr lange) fortsetzen?"},
      {"in the centre dialogue", first + "Zentren von Land 1 (Frankreich): 6\r\n",
       "Auswertung bei den Zentren fortsetzen?"},
      {"every answer given", first + "Zentren: Alle Angaben in Ordnung: j\r\n",
       "Auswertung nach den Zentren fortsetzen?"},
      {"a player's number beyond every field", first + "Spieler 9999999999 (X): Alles okay: j\r\n",
       "Auswertung nach Spieler 1 (Ahab) fortsetzen?"},
      {"a player's number beyond the table", first + "Spieler 21 (X): Alles okay: j\r\n",
       "Auswertung nach Spieler 1 (Ahab) fortsetzen?"},
      {"no number", first + "Spieler  (X): Zug liegt vor: j\r\nirgendwas: 3\r\n",
       "Auswertung nach Spieler 1 (Ahab) fortsetzen?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string expected;
    ASSERT_TRUE(cp437::FromUtf8(" BSP.PRO: " + c.question, expected));
    EXPECT_EQ(ReplayQuestion("BSP.PRO", Unfinished(c.lines)), expected);
  }
}

TEST(ReplayQuestion, AFinishedTurnIsDoneAgain) {
  const JournalFile finished = Unfinished(std::string(kJournalEnd) + "\r\n");
  EXPECT_EQ(ReplayQuestion("BSP.PRO", finished),
            " BSP.PRO: Auswertung mit diesen Antworten wiederholen?");
  EXPECT_EQ(RedoQuestion("BSP.PRO", "1905-2"),
            " BSP.PRO wurde geändert: Zug 1905-2 mit diesen Antworten wiederholen?"_cp);
}

// The question and its answer prompt fit one line of the screen, whatever the name and the
// pseudonym.
TEST(ReplayQuestion, FitsOneLineWithItsPrompt) {
  const JournalFile longest =
      Unfinished("Spieler 20 (" + std::string(200, 'x') + "): Zug liegt vor: j\r\n");
  EXPECT_LE(ReplayQuestion("BEISPIEL.PRO", longest).size() + std::string(" (j/n) : ").size(), 79u);
}

}  // namespace
