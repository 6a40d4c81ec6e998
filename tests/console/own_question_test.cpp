// The program's own yes/no questions in a key script: the next key is the answer, and a key that
// is none stops the run, naming the question and the key, where the dialogues' questions would
// skip it and let every later key of the script land in another field.

#include <gtest/gtest.h>

#include <string>

#include "console/primitives.h"
#include "state/run_end.h"
#include "support/console_fixture.h"

namespace {

TEST(OwnQuestion, AnAnswerIsTakenAsTheDialoguesTakeIt) {
  for (const char* keys : {"j", "J", "n", "N"}) {
    StartTestConsole(std::string(keys) + "x");
    Write(" Weiter?");
    const bool yes = AskOwnYesNo("Weiter?");
    EXPECT_EQ(yes, keys[0] == 'j' || keys[0] == 'J') << keys;
    EXPECT_EQ(TrimmedLine(1), " Weiter? (j/n) :");
    EXPECT_EQ(WhereY(), 2);
    EXPECT_EQ(ReadKey(), 'x');  // nothing after the answer was taken
  }
}

TEST(OwnQuestion, AnyOtherKeyStopsTheRunNamingTheQuestionAndTheKey) {
  struct Case {
    std::string keys;
    const char* named;
  };
  const Case cases[] = {
      {"1", "\"1\""},
      {"y", "\"y\""},
      {"\r", "Return (Byte 13)"},
      {"\x1b", "Esc (Byte 27)"},
      {"\x1b[A", "eine Sondertaste (Byte 0)"},
      {"\x01", "das Byte 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    StartTestConsole(c.keys + "j");
    try {
      AskOwnYesNo("BSP.PRO: Weiter?");
      ADD_FAILURE() << "the key was taken";
    } catch (const RunEnd& end) {
      EXPECT_EQ(end.exitCode, kExitError);
      EXPECT_EQ(end.message, std::string(" Fehler: Auf die Frage \"BSP.PRO: Weiter?\" folgt in den "
                                         "Tasten ") +
                                 c.named + " statt j oder n.");
    }
  }
}

}  // namespace
