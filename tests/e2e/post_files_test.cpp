// The forms' folder NAME.POST/ in whole runs of the built program: torvel --formulare, a chain of
// turns that replaces the folder with the commit (the previous one filed in the archive as POST/,
// no forms after the last turn), the mails with an address book, and the guards that stop a run
// before anything is written.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/run_torvel.h"
#include "support/stream_screen.h"

namespace {

namespace fs = std::filesystem;

// The sample game, ending with the centres of its first year.
std::string ShortGame() {
  // A sample without the searched text makes find return npos, and replace then throws
  // std::out_of_range, so a changed sample fails the tests loudly. Both texts have the same
  // length, so nothing after them shifts.
  std::string dat = ReadWholeFile(fs::path(TORVEL_SOURCE_DIR) / "sample/BEISPIEL.DAT");
  const std::string from = "    1910 (letztes   Spieljahr)";
  dat.replace(dat.find(from), from.size(), "    1901 (letztes   Spieljahr)");
  return dat;
}

// The keys of a typed run, with \r as Return. After the game's name and the deadline, j opens
// player 1's orders and seven amounts follow. In "jnjnjnjnj" the first j confirms them, and the
// four pairs "nj" pass players 2 to 5 without a turn.
const std::string kSpring = "BEISPIEL\r1.3.2027\r\rj200\r150\r-50\r0\r100\r50\r-20\rjnjnjnjnj\r";
// Five pairs "nj", so nobody trades. The seven numbers and the j after them answer questions that
// the spring run does not ask, because this turn ends the shortened game.
const std::string kAutumn = "BEISPIEL\r9.9.2027\r\rnjnjnjnjnj3\r3\r3\r3\r3\r4\r3\rj\r";

// Kept in byte order, because the tests compare this list with the sorted keys of Tree. Umlauts
// and ß are spelled out in the names: "Großer Khan" becomes "Grosser-Khan".
const std::string kForms[] = {"01-Joerg-Mueller.txt", "02-Baerbel.txt", "03-Grosser-Khan.txt",
                              "04-Kuehne-Kapitaenin.txt", "05-Zaubersaebel.txt"};

// Every file below dir by its path there, with its bytes ("<folder>" for a folder).
std::map<std::string, std::string> Tree(const fs::path& dir) {
  std::map<std::string, std::string> tree;
  // A folder that does not exist gives the same empty map as an empty one, so an empty result
  // alone does not prove that the folder is there.
  if (!fs::exists(dir)) return tree;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    tree[name] = entry.is_directory() ? "<folder>" : ReadWholeFile(entry.path());
  }
  return tree;
}

// The names come out in the byte order of the map, so an expected list has to be sorted the same
// way.
std::vector<std::string> Names(const std::map<std::string, std::string>& tree) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : tree) names.push_back(name);
  return names;
}

// The folder holds the game file and nothing else; a test adds BEISPIEL.POST, the address book or
// a key itself, and removes the folder at its end.
fs::path NewGame(const std::string& tag) {
  const fs::path dir = MakeScratchDir(tag);
  WriteWholeFile(dir / "BEISPIEL.DAT", ShortGame());
  return dir;
}

// Returns line n, counted from 0, without its CRLF. In "a\r\nb\r\nc", n = 1 moves start to 3 and
// gives "b". The line must exist: past the last CRLF, npos + 2 wraps to 1 and the search would
// begin again near the front.
std::string Line(const std::string& text, std::size_t n) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i) start = text.find("\r\n", start) + 2;
  return text.substr(start, text.find("\r\n", start) - start);
}

TEST(FormsCommand, WritesAFormPerPlayerWithoutADeadlineAndTheKeyOnce) {
  const fs::path dir = NewGame("formulare");
  // The name is given in small letters, yet the files and the message carry BEISPIEL.
  const TorvelResult r = RunTorvel(dir, "", {"--formulare", "beispiel"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find(" 5 Zugformulare für Frühjahr 1901 stehen in BEISPIEL.POST/."),
            std::string::npos)
      << r.out;
  // The exact listing also shows what the command does not make: no archive, no journal and no
  // report.
  EXPECT_EQ(ListDir(dir), "BEISPIEL.DAT\nBEISPIEL.KEY\nBEISPIEL.LCK\nBEISPIEL.POST\n");
  EXPECT_EQ(ReadWholeFile(dir / "BEISPIEL.DAT"), ShortGame());
  const auto post = Tree(dir / "BEISPIEL.POST");
  EXPECT_EQ(Names(post), std::vector<std::string>(std::begin(kForms), std::end(kForms)));
  const std::string& form = post.at("03-Grosser-Khan.txt");
  EXPECT_EQ(Line(form, 0), "torvel-Zugformular 1");
  // Compared whole, because a form written after a turn goes on with ", Abgabe bis ..." on this
  // line, and here no deadline has been typed yet.
  EXPECT_EQ(Line(form, 2), "Zug: 1901-1 (Frühjahr 1901)");
  EXPECT_EQ(Line(form, 3), "Spieler 3: Großer Khan");
  // Only the start is fixed: player 3, turn 1901-1. The rest is tied to the game's key and cannot
  // be written down here.
  EXPECT_EQ(Line(form, 4).rfind("Kennung: 3-1901-1-", 0), 0u) << form;
  struct stat st {};
  ASSERT_EQ(stat((dir / "BEISPIEL.KEY").c_str(), &st), 0);
  // The mask leaves the permission bits: the owner may read and write the key, group and others
  // may do nothing.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Again: the key stays, the forms are the same bytes.
  const std::string key = ReadWholeFile(dir / "BEISPIEL.KEY");
  const TorvelResult again = RunTorvel(dir, "", {"--formulare", "BEISPIEL"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out.find("KEY"), std::string::npos) << again.out;
  EXPECT_EQ(ReadWholeFile(dir / "BEISPIEL.KEY"), key);
  EXPECT_EQ(Tree(dir / "BEISPIEL.POST"), post);
  fs::remove_all(dir);
}

TEST(FormsCommand, AGameFileThatIsMissingOrBrokenWritesNothing) {
  const fs::path dir = MakeScratchDir("formulare-bad");
  const TorvelResult missing = RunTorvel(dir, "", {"--formulare", "BSP"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, " Datei \"BSP.DAT\" nicht gefunden!\n");
  // The first 900 bytes end in the middle of the game, so the file is found but cannot be read to
  // its end.
  WriteWholeFile(dir / "BSP.DAT", ShortGame().substr(0, 900));
  const TorvelResult cut = RunTorvel(dir, "", {"--formulare", "BSP"});
  EXPECT_EQ(cut.exitCode, 1);
  EXPECT_EQ(cut.err.rfind(" Fehler in BSP.DAT, Zeile ", 0), 0u) << cut.err;
  // The lock file stays behind even when the command fails; a key or a forms folder must not.
  EXPECT_EQ(ListDir(dir), "BSP.DAT\nBSP.LCK\n");
  const TorvelResult usage = RunTorvel(dir, "", {"--formulare"});
  // A missing argument has an exit code of its own, apart from the 1 for a game file that cannot
  // be used.
  EXPECT_EQ(usage.exitCode, 64);
  fs::remove_all(dir);
}

TEST(PostFolder, EveryTurnReplacesItAndFilesThePreviousOneAndTheLastTurnHasNoForms) {
  const fs::path dir = NewGame("post-chain");
  WriteWholeFile(dir / "BEISPIEL.ADR",
                 "# Adressen\r\nVon: Hans Spielleiter <gm@example.org>\r\n1: joerg@example.org\r\n"
                 "Bärbel <baerbel@example.org>\r\nNiemand <x@example.org>\r\n");
  // This creates BEISPIEL.POST. A turn writes forms and mails only for a game that has the folder,
  // so the chain has to start here.
  ASSERT_EQ(RunTorvel(dir, "", {"--formulare", "BEISPIEL"}).exitCode, 0);
  const auto first = Tree(dir / "BEISPIEL.POST");
  const std::string key = ReadWholeFile(dir / "BEISPIEL.KEY");

  const TorvelResult spring = RunTorvel(dir, kSpring);
  ASSERT_EQ(spring.exitCode, 0) << spring.err;
  const std::vector<std::string> addressLines = {
      " BEISPIEL.ADR, Zeile 5: kein Spieler dieser Partie: \"Niemand <x@example.org>\"",
      " Ohne Adresse, keine Mail: 3 (Großer Khan), 4 (Kühne Kapitänin),", "   5 (Zaubersäbel)",
      " Die Daten von 5 Spielern wurden gespeichert.", " Auswertung beendet - weiter mit Return"};
  std::size_t at = 0;
  for (const std::string& line : addressLines) {
    const std::vector<std::size_t> shown = StreamShowings(spring.out, line);
    // Each line has to be shown exactly once, and its position must lie beyond that of the line
    // before, which checks the order of the messages as well.
    ASSERT_EQ(shown.size(), 1u) << line;
    EXPECT_GT(shown[0], at) << line << " comes too early";
    at = shown[0];
  }
  const auto second = Tree(dir / "BEISPIEL.POST");
  std::vector<std::string> names(std::begin(kForms), std::end(kForms));
  // The list must stay sorted: ".eml" comes before ".txt", so player 1's mail goes to the front.
  // Player 2's form then stands at index 2, where his mail is inserted, and "Auswertung.txt" sorts
  // after the digits.
  names.insert(names.begin(), "01-Joerg-Mueller.eml");
  names.insert(names.begin() + 2, "02-Baerbel.eml");
  names.push_back("Auswertung.txt");
  EXPECT_EQ(Names(second), names);
  // The form asks for the coming turn and carries the deadline typed in the spring run, while the
  // report below is about the turn just made.
  EXPECT_EQ(Line(second.at("02-Baerbel.txt"), 2),
            "Zug: 1901-2 (Herbst 1901), Abgabe bis 1.3.2027.");
  EXPECT_EQ(Line(second.at("Auswertung.txt"), 0),
            "Börsenpartie Beispiel  Frühjahr  1901 Hans Spielleiter  ZAT: 1.3.2027");
  // Mail programs that know this header open the file as a draft to be sent. The CRLF on both
  // sides makes sure it is a whole header line.
  EXPECT_NE(second.at("01-Joerg-Mueller.eml").find("\r\nX-Unsent: 1\r\n"), std::string::npos);
  // The archive: the folder as it was before the turn, and never the key.
  const auto archive = Tree(dir / "BEISPIEL.ARCHIV/1901-1");
  std::map<std::string, std::string> filed;
  for (const auto& [name, bytes] : archive) {
    // Cuts the five characters of "POST/", so "POST/02-Baerbel.txt" becomes "02-Baerbel.txt" and
    // can be compared with the earlier tree. The entry "POST" for the folder itself has no slash
    // and is left out.
    if (name.rfind("POST/", 0) == 0) filed[name.substr(5)] = bytes;
    EXPECT_EQ(name.find("KEY"), std::string::npos) << name;
  }
  EXPECT_EQ(filed, first);
  EXPECT_EQ(ReadWholeFile(dir / "BEISPIEL.KEY"), key);

  // The last turn: the report and the mails, no form.
  const TorvelResult autumn = RunTorvel(dir, kAutumn);
  ASSERT_EQ(autumn.exitCode, 0) << autumn.err;
  const auto last = Tree(dir / "BEISPIEL.POST");
  EXPECT_EQ(Names(last),
            (std::vector<std::string>{"01-Joerg-Mueller.eml", "02-Baerbel.eml", "Auswertung.txt"}));
  EXPECT_EQ(last.at("02-Baerbel.eml").find("torvel-Zugformular"), std::string::npos);
  std::map<std::string, std::string> filedLast;
  for (const auto& [name, bytes] : Tree(dir / "BEISPIEL.ARCHIV/1901-2")) {
    if (name.rfind("POST/", 0) == 0) filedLast[name.substr(5)] = bytes;
  }
  // What is filed now is the folder as the spring turn left it, with its mails and report.
  EXPECT_EQ(filedLast, second);
  fs::remove_all(dir);
}

// Without BEISPIEL.POST the address book has no effect: the run is compared with one in a second
// folder that has no address book.
TEST(PostFolder, AGameWithoutItRunsAsBeforeWhateverLiesBeside) {
  const fs::path dir = NewGame("post-none");
  WriteWholeFile(dir / "BEISPIEL.ADR", "Von: GM <gm@example.org>\r\n1: a@example.org\r\n");
  const fs::path plain = NewGame("post-plain");
  const TorvelResult with = RunTorvel(dir, kSpring);
  const TorvelResult without = RunTorvel(plain, kSpring);
  EXPECT_EQ(with.exitCode, 0) << with.err;
  EXPECT_EQ(with.out, without.out);
  // "BEISPIEL.ADR" sorts before the other names of the game, so putting it in front gives the
  // expected listing.
  EXPECT_EQ(ListDir(dir), "BEISPIEL.ADR\n" + ListDir(plain));
  EXPECT_EQ(Names(Tree(dir / "BEISPIEL.ARCHIV")), Names(Tree(plain / "BEISPIEL.ARCHIV")));
  fs::remove_all(dir);
  fs::remove_all(plain);
}

TEST(PostFolder, AHostileAddressBookNamesItselfAndTheTurnIsSaved) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& adr);
    const char* line;
  };
  // Opening a pipe that nobody writes to would block, and /dev/zero never ends, so the kind of
  // file must be known before it is read. The binary case passes its length, because the string
  // would otherwise stop at the NUL byte.
  const Case cases[] = {
      {"a pipe", [](const fs::path& adr) { mkfifo(adr.c_str(), 0644); },
       " BEISPIEL.ADR ist keine gewöhnliche Datei, darum keine Mail."},
      {"a link to a device", [](const fs::path& adr) { fs::create_symlink("/dev/zero", adr); },
       " BEISPIEL.ADR ist keine gewöhnliche Datei, darum keine Mail."},
      {"huge", [](const fs::path& adr) { WriteWholeFile(adr, std::string(1100000, 'x')); },
       " BEISPIEL.ADR ist größer als 1 MB, darum keine Mail."},
      {"binary",
       [](const fs::path& adr) { WriteWholeFile(adr, std::string("Von: \xff\xfe\0\x1b[2J", 11)); },
       " BEISPIEL.ADR, Zeile 1: kein UTF-8-Text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = NewGame("post-adr");
    // An empty folder is enough to make the turn write forms.
    fs::create_directory(dir / "BEISPIEL.POST");
    c.make(dir / "BEISPIEL.ADR");
    const TorvelResult r = RunTorvel(dir, kSpring);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(StreamShowedText(r.out, c.line)) << c.line;
    const auto post = Tree(dir / "BEISPIEL.POST");
    // Five forms and the report; the unusable address book costs the mails only.
    EXPECT_EQ(post.size(), 6u);
    for (const auto& [name, bytes] : post) EXPECT_FALSE(name.ends_with(".eml")) << name;
    fs::remove_all(dir);
  }
}

TEST(PostFolder, AFolderOrKeyThatIsNotWhatItSeemsStopsTheRunBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& dir);
    const char* message;
  };
  // The turn moves the old forms folder into the archive, so a link to the game's own folder would
  // take the game's files along. In the key cases a proper forms folder is made first, which
  // leaves the key as the only obstacle.
  const Case cases[] = {
      {"a file for the folder", [](const fs::path& d) { WriteWholeFile(d / "BEISPIEL.POST", "x"); },
       " Fehler: Der Ordner BEISPIEL.POST kann nicht benutzt werden (an seiner Stelle steht eine "
       "Datei)."},
      {"a link to a file",
       [](const fs::path& d) { fs::create_symlink("BEISPIEL.DAT", d / "BEISPIEL.POST"); },
       " Fehler: Der Ordner BEISPIEL.POST kann nicht benutzt werden (der Verweis führt zu keinem "
       "Verzeichnis)."},
      {"a link to the game's folder",
       [](const fs::path& d) { fs::create_symlink(".", d / "BEISPIEL.POST"); },
       " Fehler: Der Ordner BEISPIEL.POST kann nicht benutzt werden (der Verweis führt zum Ordner "
       "der Partie oder ihres Archivs)."},
      {"a key that is a link to a device",
       [](const fs::path& d) {
         fs::create_directory(d / "BEISPIEL.POST");
         fs::create_symlink("/dev/null", d / "BEISPIEL.KEY");
       },
       " Fehler: Die Datei BEISPIEL.KEY kann nicht gelesen werden (der Verweis führt zu keiner "
       "gewöhnlichen Datei)."},
      {"a key that is the game file",
       [](const fs::path& d) {
         fs::create_directory(d / "BEISPIEL.POST");
         fs::create_symlink("BEISPIEL.DAT", d / "BEISPIEL.KEY");
       },
       " Fehler: Die Dateien BEISPIEL.DAT und BEISPIEL.KEY sind dieselbe Datei."},
      {"a key that is a folder",
       [](const fs::path& d) {
         fs::create_directory(d / "BEISPIEL.POST");
         fs::create_directory(d / "BEISPIEL.KEY");
       },
       " Fehler: Die Datei BEISPIEL.KEY kann nicht gelesen werden (ist keine gewöhnliche Datei)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = NewGame("post-guard");
    c.make(dir);
    // Taken before the run, so the comparison afterwards also rules out a lock file left behind.
    const std::string before = ListDir(dir);
    const TorvelResult r = RunTorvel(dir, kSpring);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("Der Zug wurde nicht gespeichert; alle Dateien sind unverändert."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ListDir(dir), before);
    EXPECT_EQ(ReadWholeFile(dir / "BEISPIEL.DAT"), ShortGame());
    fs::remove_all(dir);
  }
}

TEST(PostFolder, ManyUnusableAddressLinesLeaveTheClosingMessageOnTheScreen) {
  const fs::path dir = NewGame("post-many");
  fs::create_directory(dir / "BEISPIEL.POST");
  std::string adr = "Von: GM <gm@example.org>\n";
  for (int i = 0; i < 30; ++i) adr += "Niemand " + std::to_string(i) + " <n@example.org>\n";
  // Usable entries after the long run of bad ones must still be read.
  for (int p = 1; p <= 5; ++p)
    adr += std::to_string(p) + ": p" + std::to_string(p) + "@example.org\n";
  WriteWholeFile(dir / "BEISPIEL.ADR", adr);
  const TorvelResult r = RunTorvel(dir, kSpring);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(StreamShowedText(r.out, " ... und 19 weitere Zeilen zu BEISPIEL.ADR."));
  EXPECT_TRUE(StreamShowedText(r.out, "Zeile 12: kein Spieler dieser Partie: \"Niemand 10"));
  EXPECT_FALSE(StreamShowedText(r.out, "Zeile 13: kein Spieler"));
  EXPECT_TRUE(StreamShowedText(r.out, " Auswertung beendet - weiter mit Return"));
  // Five forms, five mails and the report.
  EXPECT_EQ(Tree(dir / "BEISPIEL.POST").size(), 11u);
  fs::remove_all(dir);
}

TEST(PostFolder, AKeyFileThatHoldsNoKeyIsNeverReplaced) {
  const fs::path dir = NewGame("post-key");
  fs::create_directory(dir / "BEISPIEL.POST");
  // An ordinary, readable file, so it is the content that is refused. A new key written over it
  // would destroy whatever the file held.
  WriteWholeFile(dir / "BEISPIEL.KEY", "kein Schluessel\r\n");
  const TorvelResult r = RunTorvel(dir, kSpring);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err.rfind(" Fehler: BEISPIEL.KEY ist kein Schlüssel einer torvel-Partie", 0), 0u)
      << r.err;
  EXPECT_EQ(ReadWholeFile(dir / "BEISPIEL.KEY"), "kein Schluessel\r\n");
  EXPECT_EQ(ReadWholeFile(dir / "BEISPIEL.DAT"), ShortGame());
  EXPECT_TRUE(Tree(dir / "BEISPIEL.POST").empty());
  // The forms command makes a key when there is none, so it must also refuse this file instead of
  // filling its place.
  const TorvelResult forms = RunTorvel(dir, "", {"--formulare", "BEISPIEL"});
  EXPECT_EQ(forms.exitCode, 1);
  EXPECT_NE(forms.err.find(" Es wurde nichts geschrieben."), std::string::npos) << forms.err;
  EXPECT_TRUE(Tree(dir / "BEISPIEL.POST").empty());
  fs::remove_all(dir);
}

}  // namespace
