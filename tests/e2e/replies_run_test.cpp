// A turn of the sample game from the players' replies: the forms written by the forms library,
// the replies made by Python's email package as mail programs make them, read by the run from
// BEISPIEL.EIN/. A script with --antworten that confirms the form's screen saves the turn that
// typing the same orders saves, file for file; a script without it leaves the folder alone.

#include "support/replies_game.h"

namespace {

using namespace replies_game;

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
