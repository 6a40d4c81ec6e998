// A turn of the sample game from the players' replies: the forms written by the forms library,
// the replies made by Python's email package as mail programs make them, read by the run from
// BEISPIEL.EIN/. A script with --antworten that confirms the form's screen saves the turn that
// typing the same orders saves, file for file; a script without it leaves the folder alone.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/evaluation_run.h"
#include "forms/form_text.h"
#include "forms/kennung.h"
#include "gamefile/game_file.h"
#include "state/game_state.h"
#include "support/run_torvel.h"
#include "support/stream_screen.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSample = fs::path(TORVEL_SOURCE_DIR) / "sample/BEISPIEL.DAT";

// The README's turn: player 1's orders typed, the other four without orders.
const std::string kTyped = "BEISPIEL\r1.3.2027\r\rj200\r150\r-50\r0\r100\r50\r-20\rjnjnjnjnj\r";
// The same turn from the replies: Enter after the list, player 1's screen only confirmed.
const std::string kFromReplies = "BEISPIEL\r1.3.2027\r\r\rjnjnjnjnj\r";
// Where the turn files the replies it read.
const fs::path kFiled = "BEISPIEL.ARCHIV/1901-1/EIN";
const std::string kFormComment =
    "# Zug aus BEISPIEL.EIN/: \"joerg.eml\", von Jörg Müller <joerg@example.org>";

// The lines of a file without its comment lines.
std::string WithoutComments(const std::string& text) {
  std::string kept;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    if (text[at] != '#') kept += text.substr(at, end - at);
    at = end;
  }
  return kept;
}

class RepliesRun : public testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeScratchDir("replies-run");
    typed_ = Game("getippt");
    ASSERT_EQ(RunTorvel(typed_, kTyped).exitCode, 0);
  }
  void TearDown() override { fs::remove_all(root_); }

  // A fresh copy of the sample game.
  fs::path Game(const std::string& name) {
    const fs::path dir = root_ / name;
    fs::create_directory(dir);
    fs::copy_file(kSample, dir / "BEISPIEL.DAT");
    return dir;
  }

  // The sample game with its key, its players' forms and their replies in BEISPIEL.EIN/.
  fs::path GameWithReplies(const std::string& name) {
    const fs::path dir = Game(name);
    const fs::path forms = root_ / (name + "-formulare");
    fs::create_directory(forms);
    InitializeModules();
    ReadGameFileQuietly((dir / "BEISPIEL.DAT").string());
    const std::string key = NewSecretFileBytes();
    WriteWholeFile(dir / "BEISPIEL.KEY", key);
    FormSecret secret;
    EXPECT_TRUE(ReadSecretFile(key, secret));
    for (int p = 1; p <= game.numPlayers; ++p) {
      WriteWholeFile(forms / FormFileName(p), FormText(p, "1.3.2027", secret));
    }
    const std::string command = "python3 " TORVEL_SOURCE_DIR
                                "/tests/mail_in/turn_replies.py "
                                "sample " +
                                forms.string() + " " + (dir / "BEISPIEL.EIN").string();
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return dir;
  }

  // Every file of the turn as the typed run saved it; the journal aside from its comments.
  void ExpectTypedTurn(const fs::path& dir) {
    for (const char* ext : {"AUS", "TAB", "HTM", "DAT", "OLD"}) {
      const std::string name = std::string("BEISPIEL.") + ext;
      EXPECT_EQ(ReadWholeFile(dir / name), ReadWholeFile(typed_ / name)) << name;
    }
    EXPECT_EQ(WithoutComments(ReadWholeFile(dir / "BEISPIEL.PRO")),
              WithoutComments(ReadWholeFile(typed_ / "BEISPIEL.PRO")));
  }

  // The names and bytes of every file below a folder.
  static std::string Contents(const fs::path& folder) {
    std::string text;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_directory()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      text += fs::relative(file, folder).string() + "\n" + ReadWholeFile(file) + "\n";
    }
    return text;
  }

  fs::path root_;
  fs::path typed_;
};

TEST_F(RepliesRun, AScriptWithAntwortenSavesTheTurnThatTypingTheOrdersSaves) {
  const fs::path dir = GameWithReplies("antworten");
  const std::string replies = Contents(dir / "BEISPIEL.EIN");
  const TorvelResult r = RunTorvel(dir, kFromReplies, {"--antworten"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ExpectTypedTurn(dir);
  // Every reply read is filed with the turn, the folder left empty for the next one.
  EXPECT_EQ(Contents(dir / kFiled), replies);
  EXPECT_TRUE(fs::is_empty(dir / "BEISPIEL.EIN"));
  const std::string journal = ReadWholeFile(dir / "BEISPIEL.PRO");
  EXPECT_NE(journal.find(kFormComment + "\r\nSpieler 1 (Jörg Müller): Zug liegt vor: j\r\n"),
            std::string::npos)
      << journal;
  // The orders stood in their fields as typed ones do, in the input colours.
  EXPECT_FALSE(StreamShowings(r.out,
                              " England               [Pfund]             3   1.50   "
                              "50.00  (   100): +200")
                   .empty());
}

TEST_F(RepliesRun, WithoutAntwortenAScriptLeavesTheRepliesAsTheyAre) {
  const fs::path dir = GameWithReplies("ohne");
  const std::string before = Contents(dir / "BEISPIEL.EIN");
  const TorvelResult r = RunTorvel(dir, kTyped);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ExpectTypedTurn(dir);
  EXPECT_EQ(ReadWholeFile(dir / "BEISPIEL.PRO"), ReadWholeFile(typed_ / "BEISPIEL.PRO"));
  EXPECT_EQ(Contents(dir / "BEISPIEL.EIN"), before);
  EXPECT_TRUE(StreamShowings(r.out, "Antworten in").empty());
}

// "n" at the form's screen: the screen is typed again from its first question, with empty fields,
// and the journal keeps nothing of the form.
TEST_F(RepliesRun, NAtAFormsScreenTypesTheScreenAgain) {
  const fs::path dir = GameWithReplies("nein");
  const TorvelResult r =
      RunTorvel(dir, "BEISPIEL\r1.3.2027\r\r\rnj200\r150\r-50\r0\r100\r50\r-20\rjnjnjnjnj\r",
                {"--antworten"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ExpectTypedTurn(dir);
  EXPECT_EQ(ReadWholeFile(dir / "BEISPIEL.PRO").find("# Zug aus"), std::string::npos);
}

// A journal replayed goes first: the players it answered keep its answers whatever their replies
// say now, and the forms answer the players after it.
TEST_F(RepliesRun, AResumedJournalAnswersBeforeTheForms) {
  struct Case {
    const char* what;
    std::string cut;     // the keys of the run that was cut short
    std::string resume;  // the keys after the journal's
  };
  const Case cases[] = {
      {"after player 1", "BEISPIEL\r1.3.2027\r\r\rj", "njnjnjnj\r"},
      {"after the deadline", "BEISPIEL\r1.3.2027\r", "\r\rjnjnjnjnj\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = GameWithReplies(std::string("weiter-") + c.what[6]);
    const std::string replies = Contents(dir / "BEISPIEL.EIN");
    ASSERT_EQ(RunTorvel(dir, c.cut, {"--antworten"}).exitCode, 2);
    EXPECT_EQ(Contents(dir / "BEISPIEL.EIN"), replies);  // a run cut short moves nothing
    const TorvelResult r = RunTorvel(dir, "BEISPIEL\r" + c.resume, {"--antworten", "--protokoll"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ExpectTypedTurn(dir);
    EXPECT_EQ(Contents(dir / kFiled), replies);
    const std::string journal = ReadWholeFile(dir / "BEISPIEL.PRO");
    EXPECT_EQ(journal.find(kFormComment), journal.rfind(kFormComment)) << journal;
    EXPECT_NE(journal.find(kFormComment), std::string::npos) << journal;
  }
}

// A turn from the replies is done again from its journal like a typed one: the answers the form
// gave stand there with the comment that names it, and a redo reads no reply (a reply that came
// since waits for the next turn).
TEST_F(RepliesRun, ARedoOfATurnFromTheRepliesTakesTheEditedJournal) {
  const fs::path corrected = Game("korrigiert");
  std::string keys = kTyped;
  keys.replace(keys.find("j200"), 4, "j201");
  ASSERT_EQ(RunTorvel(corrected, keys).exitCode, 0);

  const fs::path dir = GameWithReplies("wiederholt");
  ASSERT_EQ(RunTorvel(dir, kFromReplies, {"--antworten"}).exitCode, 0);
  std::string journal = ReadWholeFile(dir / "BEISPIEL.PRO");
  const std::string answer = "Land 1 (England): +200\r\n";
  ASSERT_NE(journal.find(answer), std::string::npos) << journal;
  journal.replace(journal.find(answer), answer.size(), "Land 1 (England): +201\r\n");
  WriteWholeFile(dir / "BEISPIEL.PRO", journal);
  const std::string later = ReadWholeFile(dir / kFiled / "joerg.eml");
  WriteWholeFile(dir / "BEISPIEL.EIN/spaet.eml", later);

  const TorvelResult r = RunTorvel(dir, "BEISPIEL\r\r", {"--protokoll", "--antworten"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* ext : {"AUS", "TAB", "HTM", "DAT", "OLD"}) {
    const std::string name = std::string("BEISPIEL.") + ext;
    EXPECT_EQ(ReadWholeFile(dir / name), ReadWholeFile(corrected / name)) << name;
  }
  EXPECT_EQ(ReadWholeFile(dir / "BEISPIEL.PRO"), journal);
  EXPECT_EQ(ListDir(dir / "BEISPIEL.EIN"), "spaet.eml\n");
  EXPECT_TRUE(fs::exists(dir / "BEISPIEL.ARCHIV/1901-1.2"));
  EXPECT_FALSE(fs::exists(dir / "BEISPIEL.ARCHIV/1901-1.2/EIN"));
}

TEST_F(RepliesRun, TheJournalGoesBeforeAReplyChangedSince) {
  const fs::path dir = GameWithReplies("geaendert");
  ASSERT_EQ(RunTorvel(dir, "BEISPIEL\r1.3.2027\r\r\rj", {"--antworten"}).exitCode, 2);
  // Jörg's form now says otherwise; his screen is the journal's.
  const fs::path reply = dir / "BEISPIEL.EIN/joerg.eml";
  std::string bytes = ReadWholeFile(reply);
  const std::size_t at = bytes.find("Bestand 100): +200");
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 18, "Bestand 100): +201");
  WriteWholeFile(reply, bytes);
  const TorvelResult r = RunTorvel(dir, "BEISPIEL\rnjnjnjnj\r", {"--protokoll", "--antworten"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ExpectTypedTurn(dir);
}

TEST_F(RepliesRun, AScriptMustGiveTheListItsEnter) {
  const fs::path dir = GameWithReplies("ohne-return");
  const TorvelResult r = RunTorvel(dir, "BEISPIEL\r1.3.2027\r\rjnjnjnjnj\r", {"--antworten"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            " Fehler: Auf die Liste der Antworten folgt in den Tasten \"j\" statt Return.\n");
  EXPECT_EQ(ReadWholeFile(dir / "BEISPIEL.DAT"), ReadWholeFile(kSample));
  EXPECT_FALSE(fs::exists(dir / "BEISPIEL.ARCHIV"));
}

TEST_F(RepliesRun, WithoutTheGamesKeyNoFormIsTaken) {
  const fs::path dir = GameWithReplies("ohne-schluessel");
  fs::remove(dir / "BEISPIEL.KEY");
  const std::string before = Contents(dir / "BEISPIEL.EIN");
  const TorvelResult r = RunTorvel(dir,
                                   "BEISPIEL\r1.3.2027\r\r\rj200\r150\r-50\r0\r100\r50\r-20\r"
                                   "jnjnjnjnj\r",
                                   {"--antworten"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ExpectTypedTurn(dir);
  EXPECT_EQ(ReadWholeFile(dir / "BEISPIEL.PRO"), ReadWholeFile(typed_ / "BEISPIEL.PRO"));
  for (const char* line : {" BEISPIEL.KEY fehlt; ohne den Schlüssel der Partie lässt sich keine "
                           "Kennung",
                           "    prüfen, darum wird keine Antwort übernommen.", " Nicht gelesen:"}) {
    EXPECT_FALSE(StreamShowings(r.out, line).empty()) << line;
  }
  EXPECT_FALSE(StreamShowings(r.out, "    \"joerg.eml\".").empty());
  EXPECT_EQ(Contents(dir / "BEISPIEL.EIN"), before);  // nothing was read, so nothing moves
}

// Something else in the place of the folder stops a run that reads it before anything is
// written; a script that does not read it means what it says.
TEST_F(RepliesRun, SomethingElseInTheFoldersPlaceStopsARunThatReadsIt) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& dir);
    std::string message;
  };
  const Case cases[] = {
      {"a file", [](const fs::path& dir) { WriteWholeFile(dir / "BEISPIEL.EIN", "Antworten\n"); },
       " Fehler: Der Ordner BEISPIEL.EIN kann nicht benutzt werden (an seiner Stelle steht eine "
       "Datei). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert.\n"},
      {"a link to a file",
       [](const fs::path& dir) {
         WriteWholeFile(dir / "antworten.txt", "Antworten\n");
         fs::create_symlink("antworten.txt", dir / "BEISPIEL.EIN");
       },
       " Fehler: Der Ordner BEISPIEL.EIN kann nicht benutzt werden (der Verweis führt zu keinem "
       "Verzeichnis). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert.\n"},
      {"a link that leads nowhere",
       [](const fs::path& dir) { fs::create_symlink("fehlt", dir / "BEISPIEL.EIN"); },
       " Fehler: Der Ordner BEISPIEL.EIN kann nicht benutzt werden (der Verweis führt zu keinem "
       "Verzeichnis). Der Zug wurde nicht gespeichert; alle Dateien sind unverändert.\n"},
      // Its files would be filed in the archive: the game's own files, or the archive itself.
      {"a link to the game's folder",
       [](const fs::path& dir) { fs::create_symlink(".", dir / "BEISPIEL.EIN"); },
       " Fehler: Der Ordner BEISPIEL.EIN kann nicht benutzt werden (der Verweis führt zum Ordner "
       "der Partie oder ihrem Archiv). Der Zug wurde nicht gespeichert; alle Dateien sind "
       "unverändert.\n"},
      {"a link to the archive",
       [](const fs::path& dir) {
         fs::create_directory(dir / "BEISPIEL.ARCHIV");
         fs::create_symlink("BEISPIEL.ARCHIV", dir / "BEISPIEL.EIN");
       },
       " Fehler: Der Ordner BEISPIEL.EIN kann nicht benutzt werden (der Verweis führt zum Ordner "
       "der Partie oder ihrem Archiv). Der Zug wurde nicht gespeichert; alle Dateien sind "
       "unverändert.\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = Game("platz-" + std::to_string(++n));
    c.make(dir);
    const std::string listing = ListDir(dir);
    const TorvelResult stopped = RunTorvel(dir, kFromReplies, {"--antworten"});
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_EQ(stopped.err, c.message);
    EXPECT_EQ(ListDir(dir), listing);
    const TorvelResult typed = RunTorvel(dir, kTyped);
    ASSERT_EQ(typed.exitCode, 0) << typed.err;
    ExpectTypedTurn(dir);
  }
}

// A link in the folder is neither read nor moved, and named on the list; a file whose name the
// commit cannot name (no code page 437 form) is read and stays; both wait for the game master.
TEST_F(RepliesRun, WhatCannotBeMovedStaysInTheFolder) {
  const fs::path dir = GameWithReplies("bleibt");
  const fs::path folder = dir / "BEISPIEL.EIN";
  const std::string joerg = ReadWholeFile(folder / "joerg.eml");
  fs::rename(folder / "joerg.eml", root_ / "joerg.eml");
  fs::create_symlink(root_ / "joerg.eml", folder / "verweis.eml");
  const std::string chinese = "\xe5\x9b\x9e\xe5\xa4\x8d.eml";
  WriteWholeFile(folder / chinese, joerg);
  const TorvelResult r = RunTorvel(dir, kFromReplies, {"--antworten"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ExpectTypedTurn(dir);  // Jörg's form came from the file of the foreign name
  EXPECT_FALSE(
      StreamShowings(r.out, "    \"verweis.eml\": ist eine Verknüpfung (Link) und wird").empty());
  EXPECT_EQ(ListDir(folder), "verweis.eml\n" + chinese + "\n");
  EXPECT_TRUE(fs::is_symlink(folder / "verweis.eml"));
  EXPECT_EQ(ReadWholeFile(folder / chinese), joerg);
  EXPECT_EQ(ListDir(dir / kFiled), "baerbel.eml\nkhan.eml\nurlaub.eml\n");
}

// The forms' folder, written with the turn, is guarded in every run.
TEST_F(RepliesRun, SomethingElseInTheFormsFoldersPlaceStopsEveryRun) {
  const fs::path dir = Game("post");
  WriteWholeFile(dir / "formulare.txt", "Formulare\n");
  fs::create_symlink("formulare.txt", dir / "BEISPIEL.POST");
  const std::string listing = ListDir(dir);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"--antworten"}}) {
    const TorvelResult r = RunTorvel(dir, kTyped, args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              " Fehler: Der Ordner BEISPIEL.POST kann nicht benutzt werden (der Verweis führt zu "
              "keinem Verzeichnis). Der Zug wurde nicht gespeichert; alle Dateien sind "
              "unverändert.\n");
    EXPECT_EQ(ListDir(dir), listing);
  }
  fs::remove(dir / "BEISPIEL.POST");
  WriteWholeFile(dir / "BEISPIEL.POST", "Formulare\n");
  const TorvelResult file = RunTorvel(dir, kTyped);
  EXPECT_EQ(file.exitCode, 1);
  EXPECT_NE(file.err.find("BEISPIEL.POST kann nicht benutzt werden (an seiner Stelle steht eine "
                          "Datei)"),
            std::string::npos)
      << file.err;
}

TEST_F(RepliesRun, ALinkToAFolderIsReadAsTheFolder) {
  const fs::path dir = GameWithReplies("verweis");
  fs::rename(dir / "BEISPIEL.EIN", root_ / "eingang");
  fs::create_symlink(root_ / "eingang", dir / "BEISPIEL.EIN");
  const TorvelResult r = RunTorvel(dir, kFromReplies, {"--antworten"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ExpectTypedTurn(dir);
}

// What a run would take, for the game master to see before the deadline, with every reason in
// words he can paste into his answer; nothing of the game or its folder changes.
TEST_F(RepliesRun, EingangPrintsWhatARunWouldTakeAndTouchesNothing) {
  const fs::path dir = GameWithReplies("eingang");
  const std::string listing = ListDir(dir);
  const std::string replies = Contents(dir / "BEISPIEL.EIN");
  const TorvelResult r = RunTorvel(dir, "", {"--eingang", "BEISPIEL"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            " Antworten in BEISPIEL.EIN/:\n"
            " Spieler 1 (Jörg Müller): Zug übernommen aus \"joerg.eml\", von Jörg Müller\n"
            "    <joerg@example.org>.\n"
            " Spieler 2 (Bärbel): leeres Formular in \"baerbel.eml\", von Bärbel\n"
            "    <baerbel@example.org>, Betreff \"Re: Zugformular\". Kein Zug: \"0\" heißt kein\n"
            "    Handel.\n"
            " Spieler 3 (Großer Khan): abgelehnt, \"khan.eml\", von Khan <khan@example.org>:\n"
            "    Zeile 18 \"Land 1, England (Pfund, Kurs 1.50, Be...\": Land 1: \"+1.000\" ist\n"
            "      keine Anzahl: bitte ohne Punkt, Komma und Leerzeichen schreiben, zum\n"
            "      Beispiel +1000.\n"
            " Spieler 4 (Kühne Kapitänin): keine Antwort.\n"
            " Spieler 5 (Zaubersäbel): keine Antwort.\n"
            " Ohne Formular:\n"
            "    \"urlaub.eml\", von Kapitänin <kap@example.org>, Betreff\n"
            "    \"Abwesenheitsnotiz\".\n");
  EXPECT_EQ(ListDir(dir), listing);
  EXPECT_EQ(Contents(dir / "BEISPIEL.EIN"), replies);
  EXPECT_EQ(ReadWholeFile(dir / "BEISPIEL.DAT"), ReadWholeFile(kSample));

  fs::remove(dir / "BEISPIEL.KEY");
  const TorvelResult unkeyed = RunTorvel(dir, "", {"--eingang", "BEISPIEL"});
  EXPECT_EQ(unkeyed.exitCode, 0);
  EXPECT_EQ(unkeyed.out,
            " Antworten in BEISPIEL.EIN/:\n"
            " BEISPIEL.KEY fehlt; ohne den Schlüssel der Partie lässt sich keine Kennung\n"
            "    prüfen, darum wird keine Antwort übernommen.\n"
            " Nicht gelesen:\n"
            "    \"baerbel.eml\".\n"
            "    \"joerg.eml\".\n"
            "    \"khan.eml\".\n"
            "    \"urlaub.eml\".\n");

  fs::remove_all(dir / "BEISPIEL.EIN");
  const TorvelResult none = RunTorvel(dir, "", {"--eingang", "beispiel"});
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(none.out,
            " Antworten in BEISPIEL.EIN/:\n"
            " Im Ordner BEISPIEL.EIN/ liegt nichts.\n"
            " Spieler 1 (Jörg Müller): keine Antwort.\n"
            " Spieler 2 (Bärbel): keine Antwort.\n"
            " Spieler 3 (Großer Khan): keine Antwort.\n"
            " Spieler 4 (Kühne Kapitänin): keine Antwort.\n"
            " Spieler 5 (Zaubersäbel): keine Antwort.\n");
}

TEST_F(RepliesRun, EingangStopsWhereARunWould) {
  const fs::path dir = GameWithReplies("eingang-halt");
  WriteWholeFile(dir / ".BEISPIEL.torvel-commit", "torvel-Speicherung 1\r\n");
  const TorvelResult pending = RunTorvel(dir, "", {"--eingang", "BEISPIEL"});
  EXPECT_EQ(pending.exitCode, 1);
  EXPECT_EQ(pending.out, "");
  EXPECT_EQ(pending.err,
            " Fehler: Die Speicherung des letzten Zuges ist nicht abgeschlossen "
            "(.BEISPIEL.torvel-commit). Ein Lauf von torvel ohne Option vollendet sie.\n");
  fs::remove(dir / ".BEISPIEL.torvel-commit");

  std::string cut = ReadWholeFile(kSample);
  cut.resize(cut.size() / 2);
  WriteWholeFile(dir / "BEISPIEL.DAT", cut);
  const TorvelResult malformed = RunTorvel(dir, "", {"--eingang", "BEISPIEL"});
  EXPECT_EQ(malformed.exitCode, 1);
  EXPECT_EQ(malformed.out, "");
  EXPECT_EQ(malformed.err.rfind(" Fehler in BEISPIEL.DAT, Zeile ", 0), 0u) << malformed.err;

  const TorvelResult missing = RunTorvel(dir, "", {"--eingang", "KUESTE"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, " Vorhandene Partien: BEISPIEL\n Datei \"KUESTE.DAT\" nicht gefunden!\n");
}

}  // namespace
