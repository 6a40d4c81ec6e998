// The turn journal in whole runs of the built program: a turn cut off and resumed, a finished
// turn done again from a corrected answer, journals that are refused, and the archive that keeps
// every turn.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "journal/journal_lines.h"
#include "journal/replay_question.h"
#include "support/example_turn.h"
#include "support/run_torvel.h"

namespace {

namespace fs = std::filesystem;
using namespace example;

struct CutCase {
  const char* name;
  std::size_t typed;     // keys of the first run, which then loses its input
  const char* question;  // what the second run offers
};

// The example's keys: BSP, the deadline, the header's Enter, player 1 (j, +183, -100, j),
// player 2 (j, +200, 0, j), player 3 (n, j), the centres (6, 0, j) and the closing Enter.
TEST(Journal, ATurnCutOffAnywhereIsResumedToTheSameFiles) {
  const std::string keys = Keys();
  const CutCase cases[] = {
      {"at the header, after the deadline", 15, " BSP.PRO: begonnene Auswertung fortsetzen?"},
      {"inside the first player's screen", 21,
       " BSP.PRO: Auswertung bei Spieler 1 (Ahab) fortsetzen?"},
      {"after the first player's screen", 27,
       " BSP.PRO: Auswertung nach Spieler 1 (Ahab) fortsetzen?"},
      {"inside the second player's screen", 32,
       " BSP.PRO: Auswertung bei Spieler 2 (Bruno) fortsetzen?"},
      {"in the centre dialogue", 39, " BSP.PRO: Auswertung bei den Zentren fortsetzen?"},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = FreshExample("resume");
    const TorvelResult first = RunTorvel(dir, keys.substr(0, c.typed));
    ASSERT_EQ(first.exitCode, 2) << first.err;
    EXPECT_NE(first.err.find("bleibt unver"), std::string::npos) << first.err;
    // At a terminal the journal is offered with this question; a script asks for it.
    EXPECT_EQ(ReplayQuestion("BSP.PRO", ParseJournal(ReadWholeFile(dir / "BSP.PRO"))), c.question);
    const TorvelResult second = RunTorvel(dir, "BSP\r" + keys.substr(c.typed), {"--protokoll"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(Tree(dir), Uninterrupted());
    fs::remove_all(dir);
  }
}

// The redo of the README: correct the answer in NAME.PRO, run and say "j" (a script asks for the
// replay with --protokoll). The game file is still the one the turn wrote, so the turn is done
// again from the game file it read: NAME.OLD, or the archive's copy when NAME.OLD is gone, or
// NAME.OLD copied over NAME.DAT by hand as before.
TEST(Journal, AFinishedTurnIsDoneAgainFromACorrectedAnswer) {
  const fs::path typed = FreshExample("typed");
  ASSERT_EQ(RunTorvel(typed, Replaced(Keys(), "j183\r", "j150\r")).exitCode, 0);
  const auto expected = Tree(typed);
  fs::remove_all(typed);
  enum class Way { kEditOnly, kBackupGone, kBackupCopied };
  for (const Way way : {Way::kEditOnly, Way::kBackupGone, Way::kBackupCopied}) {
    SCOPED_TRACE(static_cast<int>(way));
    const fs::path dir = FreshExample("redo");
    ASSERT_EQ(RunTorvel(dir, Keys()).exitCode, 0);
    const auto first = Tree(dir);
    const std::string corrected =
        Replaced(ReadWholeFile(dir / "BSP.PRO"), "(Frankreich): +183", "(Frankreich): +150");
    WriteWholeFile(dir / "BSP.PRO", corrected);
    if (way == Way::kBackupGone) fs::remove(dir / "BSP.OLD");
    if (way == Way::kBackupCopied) PutTheOldGameFileBack(dir);
    const TorvelResult redo = RunTorvel(dir, "BSP\r\r", {"--protokoll"});
    ASSERT_EQ(redo.exitCode, 0) << redo.err;

    // The same as a run typed with the corrected order.
    for (const char* name : {"BSP.AUS", "BSP.TAB", "BSP.HTM", "BSP.DAT", "BSP.OLD", "BSP.PRO"}) {
      EXPECT_EQ(ReadWholeFile(dir / name), expected.at(name)) << name;
    }
    // The first evaluation stays in the archive; the redo gets a folder beside it.
    for (const char* name : {"BSP.AUS", "BSP.TAB", "BSP.HTM", "BSP.DAT", "BSP.OLD", "BSP.PRO"}) {
      EXPECT_EQ(ReadWholeFile(dir / "BSP.ARCHIV/1905-2" / name), first.at(name)) << name;
      EXPECT_EQ(ReadWholeFile(dir / "BSP.ARCHIV/1905-2.2" / name), expected.at(name)) << name;
    }
    EXPECT_EQ(ListDir(dir / "BSP.ARCHIV"), "1905-2\n1905-2.2\n");
    fs::remove_all(dir);
  }
}

struct Refusal {
  const char* name;
  const char* from;  // a line's text as the run wrote it
  const char* to;    // the edit
  int line;          // the journal line the message names
  const char* says;
};

// The redo with the journal edited as the case says, and tail after the edit: the run stops
// before anything is written, with a message that names the journal's line. Gives the message.
std::string Refused(const fs::path& dir, const std::string& journal, const Refusal& c,
                    const std::string& tail = {}) {
  WriteWholeFile(dir / "BSP.PRO", Replaced(journal, c.from, c.to + tail));
  const auto before = Tree(dir);
  const TorvelResult r = RunTorvel(dir, "BSP\r\r\r", {"--protokoll"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.err.find(" Fehler in BSP.PRO, Zeile " + std::to_string(c.line) + ": "), 0u) << r.err;
  EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Es wurde nichts gespeichert"), std::string::npos) << r.err;
  EXPECT_EQ(Tree(dir), before);  // every file as it was, the journal and the archive included
  return r.err;
}

TEST(Journal, AnAnswerTheDialogueWouldNotTakeAsWrittenIsRefused) {
  // Lines of the example's journal: 8 the deadline, 9 to 12 player 1, 13 to 16 player 2,
  // 17 and 18 player 3, 19 to 21 the centres, 22 the end.
  const Refusal cases[] = {
      {"a sale beyond the holding", "(Italien): -100", "(Italien): -450", 11,
       "\"-450\" nimmt der Dialog so nicht an, er macht daraus \"-45\""},
      {"a sale beyond 500", "Spieler 2 (Bruno), Land 2 (Italien): +0",
       "Spieler 2 (Bruno), Land 2 (Italien): -600", 15, "er macht daraus \"-60\""},
      {"a letter in a number", "(Frankreich): +183", "(Frankreich): +1x3", 10,
       "\"+1x3\" ist keine Antwort"},
      {"a missing answer", "Spieler 1 (Ahab), Land 2 (Italien): -100\r\n", "", 11,
       "erwartet wird die Antwort auf \"Spieler 1 (Ahab), Land 2 (Italien)\""},
      {"an answer too many", "Spieler 3 (Cora): Zug liegt vor: n\r\n",
       "Spieler 3 (Cora): Zug liegt vor: n\r\nSpieler 3 (Cora): Zug liegt vor: n\r\n", 18,
       "erwartet wird die Antwort auf \"Spieler 3 (Cora): Alles okay\""},
      {"an extra answer at the end", "Zentren: Alle Angaben in Ordnung: j\r\n",
       "Zentren: Alle Angaben in Ordnung: j\r\nZentren: Alle Angaben in Ordnung: j\r\n", 22,
       "Eine Antwort zu viel"},
      {"another player named", "Spieler 2 (Bruno): Zug liegt vor",
       "Spieler 2 (Ahab): Zug liegt vor", 13,
       "erwartet wird die Antwort auf \"Spieler 2 (Bruno): Zug liegt vor\""},
      {"another country named", "Spieler 1 (Ahab), Land 1 (Frankreich)",
       "Spieler 1 (Ahab), Land 1 (Italien)", 10, "erwartet wird die Antwort"},
      {"a screen not confirmed", "Spieler 1 (Ahab): Alles okay: j",
       "Spieler 1 (Ahab): Alles okay: n", 12, "nur bestätigte Bildschirme"},
      {"a deadline without quotes", "Abgabetermin: \"12.04.2003\"", "Abgabetermin: 12.04.2003", 8,
       "hat keinen Wert"},
  };
  const fs::path dir = FinishedTurnReadyToRedo("refused");
  const std::string journal = ReadWholeFile(dir / "BSP.PRO");
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    Refused(dir, journal, c);
  }
  fs::remove_all(dir);
}

// An edited journal may hold a line of any length: the message quotes only its start, so that it
// keeps to a few lines of the 80x25 screen and the line's number does not scroll away.
TEST(Journal, AnOverlongLineIsRefusedWithAMessageThatFitsTheScreen) {
  const std::string tail(5000, '7');
  const Refusal cases[] = {
      {"a value", "(Frankreich): +183", "(Frankreich): +183", 10, "\"+18377777"},
      {"a deadline without quotes", "Abgabetermin: \"12.04.2003\"", "Abgabetermin: 12.04.2003", 8,
       "Die Zeile \"Abgabetermin: 12.04.200377777"},
      {"a label", "Spieler 2 (Bruno): Zug liegt vor: j", "Spieler 2 (Bruno", 13,
       "Hier steht \"Spieler 2 (Bruno77777"},
  };
  const fs::path dir = FinishedTurnReadyToRedo("overlong");
  const std::string journal = ReadWholeFile(dir / "BSP.PRO");
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = Refused(dir, journal, c, tail);
    EXPECT_NE(message.find("...\""), std::string::npos) << message;
    EXPECT_LE(message.size(), 4u * 80u) << message;
  }
  fs::remove_all(dir);
}

// A run killed right after the last answer left every answer but not the end: the journal is
// unfinished, and resuming it finishes the turn without a key but the closing Enter.
TEST(Journal, AJournalWithEveryAnswerButNoEndFinishesTheTurn) {
  const fs::path dir = FreshExample("noend");
  ASSERT_EQ(RunTorvel(dir, Keys()).exitCode, 0);
  const std::string journal = ReadWholeFile(dir / "BSP.PRO");
  fs::remove_all(dir);
  const fs::path again = FreshExample("noend");
  WriteWholeFile(again / "BSP.PRO", Replaced(journal, "Ende der Antworten\r\n", ""));
  const TorvelResult r = RunTorvel(again, "BSP\r\r", {"--protokoll"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Tree(again), Uninterrupted());
  fs::remove_all(again);
}

}  // namespace

namespace {

struct ChainGame {
  const char* dataDir;
  const char* baseName;
  int runs;
};

// A whole game, and after every turn a redo of it from its own journal: once from NAME.OLD, once
// from the archive's copy of the game file it read. Every redo gives the turn's files again byte
// for byte (the golden files of the game), the archive keeps a folder per evaluation in the
// order of the game, and the next turn goes on from the redone one.
TEST(Journal, EveryTurnOfAGameIsArchivedAndCanBeDoneAgain) {
  const fs::path data = fs::path(TORVEL_SOURCE_DIR) / "tests/e2e/data";
  for (const ChainGame& g : {ChainGame{"dreier", "DREIERSP", 4}, ChainGame{"sieg", "sieg", 3}}) {
    SCOPED_TRACE(g.baseName);
    const std::string b = g.baseName;
    const fs::path dir = MakeScratchDir("chain");
    fs::copy_file(data / g.dataDir / (b + ".DAT"), dir / (b + ".DAT"));
    std::vector<std::string> folders;
    for (int run = 1; run <= g.runs; ++run) {
      SCOPED_TRACE("run " + std::to_string(run));
      const fs::path expected = data / g.dataDir / ("run" + std::to_string(run));
      const std::string input = ReadWholeFile(dir / (b + ".DAT"));
      ASSERT_EQ(RunTorvel(dir, ReadWholeFile(expected / "keys.txt")).exitCode, 0);
      const std::string journal = ReadWholeFile(dir / (b + ".PRO"));
      const auto turn = Tree(dir);
      // The new folder is the last in the order of names, and holds the directory's files.
      const std::string listed = ListDir(dir / (b + ".ARCHIV"));
      const std::string folder =
          listed.substr(listed.rfind('\n', listed.size() - 2) + 1, std::string::npos);
      folders.push_back(folder.substr(0, folder.size() - 1));
      const fs::path filed = dir / (b + ".ARCHIV") / folders.back();
      for (const char* ext : {".AUS", ".TAB", ".HTM", ".DAT", ".PRO"}) {
        EXPECT_EQ(ReadWholeFile(filed / (b + ext)), turn.at(b + ext)) << ext;
      }
      EXPECT_EQ(ReadWholeFile(filed / (b + ".OLD")), input);  // the game file read, as it was

      for (const bool fromArchive : {false, true}) {
        SCOPED_TRACE(fromArchive ? "redo from the archive" : "redo from NAME.OLD");
        fs::copy_file(fromArchive ? filed / (b + ".OLD") : dir / (b + ".OLD"), dir / (b + ".DAT"),
                      fs::copy_options::overwrite_existing);
        const TorvelResult redo = RunTorvel(dir, b + "\r\r", {"--protokoll"});
        ASSERT_EQ(redo.exitCode, 0) << redo.err;
        for (const char* ext : {".AUS", ".TAB", ".HTM", ".DAT"}) {
          EXPECT_EQ(ReadWholeFile(dir / (b + ext)),
                    ReadWholeFile(expected / ("expected" + std::string(ext))))
              << ext;
        }
        EXPECT_EQ(ReadWholeFile(dir / (b + ".PRO")), journal);
      }
    }
    // Each turn's first evaluation and its two redos, in the order of the game.
    std::string all;
    for (const std::string& f : folders) all += f + "\n" + f + ".2\n" + f + ".3\n";
    EXPECT_EQ(ListDir(dir / (b + ".ARCHIV")), all);
    fs::remove_all(dir);
  }
}

}  // namespace

namespace {

// No journal is lost when a run replaces it: one the game master declines, an unfinished one of
// another game file and a finished one changed after its turn are filed in the archive first; a
// finished one that is already there is not filed twice.
TEST(Journal, AReplacedJournalIsFiledUnlessItIsThereAlready) {
  fs::path dir = FreshExample("filed");
  ASSERT_EQ(RunTorvel(dir, Keys()).exitCode, 0);
  const std::string finished = ReadWholeFile(dir / "BSP.PRO");
  const std::string rest = Keys().substr(4);  // the keys after the game's name

  // Declined: the journal of this very game file, answered with "n".
  PutTheOldGameFileBack(dir);
  TorvelResult r = RunTorvel(dir, "BSP\r" + rest);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ListDir(dir / "BSP.ARCHIV"), "1905-2\n1905-2.2\n1905-2.abgelehnt\n");
  EXPECT_EQ(ListDir(dir / "BSP.ARCHIV/1905-2.abgelehnt"), "BSP.PRO\n");
  EXPECT_EQ(ReadWholeFile(dir / "BSP.ARCHIV/1905-2.abgelehnt/BSP.PRO"), finished);

  // Finished, of the turn before and filed with it: the next turn replaces it without a copy.
  const std::string beforeNext = ListDir(dir / "BSP.ARCHIV");
  r = RunTorvel(dir, "BSP\r1.5.2003\r\rnjnjnj\r");  // spring 1906: nobody sends orders
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.find("BSP.PRO:"), std::string::npos);  // nothing offered
  EXPECT_EQ(ListDir(dir / "BSP.ARCHIV"), beforeNext + "1906-1\n");

  // Finished, but changed after its turn was filed: filed as unused.
  const std::string changed = ReadWholeFile(dir / "BSP.PRO") + "# eine Notiz\r\n";
  WriteWholeFile(dir / "BSP.PRO", changed);
  r = RunTorvel(dir, "BSP\r1.9.2003\r\rnjnjnj6\r0\rj\r");  // autumn 1906
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(dir / "BSP.ARCHIV/1906-1.unbenutzt/BSP.PRO"), changed);
  fs::remove_all(dir);

  // Unfinished, of a game file that has changed since: filed as unfinished.
  const fs::path other = FreshExample("filed");
  ASSERT_EQ(RunTorvel(other, Keys().substr(0, 27)).exitCode, 2);
  const std::string unfinished = ReadWholeFile(other / "BSP.PRO");
  WriteWholeFile(other / "BSP.DAT", Replaced(ReadWholeFile(other / "BSP.DAT"), "Hugo", "Hugo Neu"));
  r = RunTorvel(other, Keys());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.find("BSP.PRO:"), std::string::npos);
  EXPECT_EQ(ListDir(other / "BSP.ARCHIV"), "1905-2\n1905-2.unfertig\n");
  EXPECT_EQ(ReadWholeFile(other / "BSP.ARCHIV/1905-2.unfertig/BSP.PRO"), unfinished);
  dir = other;
  fs::remove_all(dir);
}

}  // namespace

namespace {

// A journal that cannot be read could not be written either: the run stops at the selection,
// naming the journal and the cause, and touches nothing.
TEST(Journal, AJournalThatCannotBeReadStopsTheRunAtOnce) {
  for (const bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "a folder" : "a FIFO");
    const fs::path dir = FreshExample("proread");
    if (folder) {
      fs::create_directory(dir / "BSP.PRO");
    } else {
      ASSERT_EQ(mkfifo((dir / "BSP.PRO").c_str(), 0644), 0);
    }
    const TorvelResult r = RunTorvel(dir, Keys());
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(std::string(" Fehler: Die Datei BSP.PRO kann nicht gelesen werden (") +
                         (folder ? "ist ein Verzeichnis" : "ist eine benannte Pipe (FIFO)") + ")."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ListDir(dir), "BSP.DAT\nBSP.LCK\nBSP.PRO\n");
    fs::remove_all(dir);
  }
}

}  // namespace

namespace {

// The archive's folders are made as the game master's other folders are: with the modes the
// umask gives, so that whoever may read the game's files (a group of game masters, a backup
// tool) may read the archive too.
TEST(Journal, TheArchiveFoldersHaveTheModesOfTheUmask) {
  const mode_t before = umask(027);
  const fs::path dir = FreshExample("modes");
  const TorvelResult first = RunTorvel(dir, Keys());
  PutTheOldGameFileBack(dir);
  const TorvelResult declined = RunTorvel(dir, Keys());
  umask(before);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(declined.exitCode, 0) << declined.err;
  const auto mode = [](const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
  };
  EXPECT_EQ(mode(dir / "BSP.ARCHIV"), 0750u);
  for (const char* folder : {"1905-2", "1905-2.2", "1905-2.abgelehnt"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(mode(dir / "BSP.ARCHIV" / folder), 0750u);
    EXPECT_EQ(mode(dir / "BSP.ARCHIV" / folder / "BSP.PRO"), 0640u);
  }
  fs::remove_all(dir);
}

}  // namespace

namespace {

// A run that stops before its commit leaves every file as it was, except what it had to put in
// place at once: its own journal and the folder of the journal it replaced. The message names
// exactly those, and the game file with its backup stays as it was.
TEST(Journal, AStopBeforeTheCommitNamesWhatTheRunHadAlreadyPutInPlace) {
  const fs::path dir = FinishedTurnReadyToRedo("putnow");
  fs::remove(dir / "BSP.AUS");
  fs::create_directory(dir / "BSP.AUS");
  const auto before = Tree(dir);
  const TorvelResult declined = RunTorvel(dir, Keys());
  EXPECT_EQ(declined.exitCode, 1);
  EXPECT_NE(declined.err.find(" Der Zug wurde nicht gespeichert; alle Dateien außer "
                              "BSP.ARCHIV/1905-2.abgelehnt und BSP.PRO sind unverändert."),
            std::string::npos)
      << declined.err;
  auto after = Tree(dir);
  EXPECT_EQ(after["BSP.ARCHIV/1905-2.abgelehnt/BSP.PRO"], before.at("BSP.PRO"));
  for (const auto& [name, bytes] : before) {
    if (name != "BSP.PRO") {
      EXPECT_EQ(after[name], bytes) << name;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
