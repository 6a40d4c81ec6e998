// The journal's file: what the writer puts in it reads back, whatever an editor did to its line
// ends, blanks and comments; and the check value ties it to the game file as NAME.OLD holds it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/check_value.h"
#include "journal/journal_lines.h"

namespace {

const std::vector<std::string> kLines = {
    "Abgabetermin: \"12.04. \"spät\"  \"",
    "Spieler 1 (Graf: Zahl): Zug liegt vor: j",
    "Spieler 1 (Graf: Zahl), Land 2 (T\xc3\xbcrkei): -50",
    "Spieler 1 (Graf: Zahl): Alles okay: j",
};

std::string Written(bool finished) {
  return JournalText("BSP", "Testpartie", "0003-1 (Fr\xc3\xbchjahr 3)",
                     "1142 Bytes, Pr\xc3\xbc"
                     "fwert 00ff",
                     kLines, finished);
}

TEST(JournalFile, WhatIsWrittenReadsBackAnswerByAnswer) {
  const JournalFile file = ParseJournal(Written(true));
  ASSERT_TRUE(file.recognised);
  EXPECT_EQ(file.game, "Testpartie");
  EXPECT_EQ(file.turnKey, "0003-1");
  EXPECT_EQ(file.gameFile,
            "1142 Bytes, Pr\xc3\xbc"
            "fwert 00ff");
  EXPECT_TRUE(file.finished);
  ASSERT_EQ(file.answers.size(), 4u);
  // The deadline stands between its first and last quote, blanks and quotes inside kept.
  EXPECT_EQ(file.answers[0].label, "Abgabetermin");
  EXPECT_EQ(file.answers[0].value, "12.04. \"spät\"  ");
  // A value is the last field: a colon inside a name does not split the label.
  EXPECT_EQ(file.answers[2].label, "Spieler 1 (Graf: Zahl), Land 2 (T\xc3\xbcrkei)");
  EXPECT_EQ(file.answers[2].value, "-50");
  EXPECT_FALSE(file.answers[2].malformed);
  EXPECT_EQ(file.answers[3].lineNumber, file.answers[2].lineNumber + 1);
  EXPECT_EQ(file.endLine, file.answers[3].lineNumber + 1);
  EXPECT_FALSE(ParseJournal(Written(false)).finished);
}

TEST(JournalFile, AnEditorsLineEndsBlanksAndCommentsChangeNothing) {
  std::string edited;
  for (const char c : Written(true)) {
    if (c != '\r') edited += c;  // saved with LF alone
  }
  edited = "\xef\xbb\xbf" + edited;  // with a byte order mark
  const auto at = edited.find("-50");
  edited.insert(at + 3, "  \t");                                  // blanks after a value
  edited.insert(edited.find("Spieler 1"), "\n# eine Notiz\n\n");  // a comment, an empty line
  const JournalFile file = ParseJournal(edited);
  ASSERT_TRUE(file.recognised);
  ASSERT_EQ(file.answers.size(), 4u);
  EXPECT_EQ(file.answers[2].value, "-50");
  EXPECT_TRUE(file.finished);
}

// A CR LF file converted to CR LF once more (by a transfer in text mode, or an editor that
// keeps the CR it shows as ^M) ends its lines with CR CR LF.
TEST(JournalFile, ALineEndConvertedTwiceChangesNothing) {
  std::string converted;
  for (const char c : Written(true)) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  const JournalFile file = ParseJournal(converted);
  const JournalFile written = ParseJournal(Written(true));
  ASSERT_TRUE(file.recognised);
  EXPECT_EQ(file.gameFile, written.gameFile);
  ASSERT_EQ(file.answers.size(), written.answers.size());
  for (std::size_t i = 0; i < file.answers.size(); ++i) {
    EXPECT_EQ(file.answers[i].text, written.answers[i].text);
    EXPECT_EQ(file.answers[i].value, written.answers[i].value);
    EXPECT_EQ(file.answers[i].lineNumber, written.answers[i].lineNumber);
  }
  EXPECT_TRUE(file.finished);
}

TEST(JournalFile, LinesThatAreNoAnswersAreMarked) {
  const JournalFile notAJournal = ParseJournal("Meine Notizen\r\n");
  EXPECT_FALSE(notAJournal.recognised);
  const std::string text = std::string(kJournalMark) + "\r\nAbgabetermin: 12.04.\r\nirgendwas\r\n" +
                           kJournalEnd + "\r\nSpieler 2 (X): Zug liegt vor: j\r\n";
  const JournalFile file = ParseJournal(text);
  ASSERT_EQ(file.answers.size(), 3u);
  EXPECT_TRUE(file.answers[0].malformed);  // a deadline without its quotes
  EXPECT_TRUE(file.answers[1].malformed);  // no value
  EXPECT_TRUE(file.finished);
  EXPECT_EQ(file.answers[2].lineNumber, 5);  // after the end: an answer too many
}

// The game master's comments belong to the answer after them, or to the end; those of the header
// come with the first answer.
TEST(JournalFile, CommentsAreKeptWithTheAnswerTheyStandBefore) {
  const std::string text = "# vor allem\r\n" + std::string(kJournalMark) +
                           "\r\nPartie: P\r\n# im Kopf\r\nZug: 1905-2 (Herbst 1905)\r\n"
                           "Abgabetermin: \"1.1.\"\r\n\r\n#  zwei Zeilen  \r\n"
                           "Spieler 1 (A): Zug liegt vor: n\r\n# am Ende\r\n" +
                           kJournalEnd + "\r\n# danach\r\n";
  const JournalFile file = ParseJournal(text);
  ASSERT_TRUE(file.recognised);
  ASSERT_EQ(file.answers.size(), 2u);
  EXPECT_EQ(file.answers[0].commentsBefore, (std::vector<std::string>{"# vor allem", "# im Kopf"}));
  EXPECT_EQ(file.answers[1].commentsBefore, (std::vector<std::string>{"", "#  zwei Zeilen"}));
  EXPECT_EQ(file.commentsAtEnd, std::vector<std::string>{"# am Ende"});
  EXPECT_EQ(file.commentsAfterEnd, std::vector<std::string>{"# danach"});

  const JournalFile unfinished = ParseJournal(std::string(kJournalMark) + "\r\n# offen\r\n");
  EXPECT_EQ(unfinished.commentsAtEnd, std::vector<std::string>{"# offen"});
}

TEST(JournalFile, TheLinesAfterTheEndAreWrittenAfterIt) {
  const std::string text =
      JournalText("BSP", "P", "1905-2 (Herbst 1905)", "1 Bytes", {"A: j"}, true, {"# danach"});
  const std::string end = "A: j\r\nEnde der Antworten\r\n# danach\r\n";
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  const JournalFile file = ParseJournal(text);
  EXPECT_EQ(file.answers[0].commentsBefore, JournalHeaderComments("BSP"));
}

TEST(CheckValue, TheGameFileMatchesAsNameOldHoldsIt) {
  const std::string handWritten = "Partie\nVariante\nGM\n---\n       1\n";
  const std::string asCopied = "Partie\r\nVariante\r\nGM\r\n---\r\n       1\r\n";
  EXPECT_EQ(CheckValueOf(handWritten), CheckValueOf(asCopied));
  EXPECT_EQ(CheckValueOf(asCopied), CheckValueOf(asCopied + "\x1a"
                                                            "danach"));
  EXPECT_NE(CheckValueOf(asCopied),
            CheckValueOf("Partie\r\nVariante\r\nGM\r\n---\r\n       2\r\n"));
  EXPECT_NE(CheckValueOf(asCopied), CheckValueOf(asCopied + "\r\n"));
  EXPECT_EQ(CheckValueOf(asCopied).substr(0, 9), "37 Bytes,");
}

}  // namespace
