// The program's command line: --help and --version answer in German and end, anything else is a
// usage error; none of them touches a file. And the install rule puts the program and its
// companions below a prefix.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_torvel.h"

namespace {

namespace fs = std::filesystem;

// Runs the built program with arguments in dir, with no input at all; its standard output goes
// to a file that is read back, or to outTo.
TorvelResult RunWithArguments(const fs::path& dir, const std::vector<std::string>& args,
                              const char* outTo = nullptr) {
  // Both capture files lie beside dir, not in it: for a dir ending in "args" they are "args.out"
  // and "args.err" in its parent. That way a test's ListDir(dir) shows only what the program
  // itself did there.
  const fs::path out = dir.parent_path() / (dir.filename().string() + ".out");
  const fs::path err = dir.parent_path() / (dir.filename().string() + ".err");
  const pid_t pid = fork();
  // The child leaves only through execv or _exit, so it never runs on into the test code or
  // flushes stdio buffers copied from the parent. The codes 120 to 122 mark a failed setup and
  // differ from every exit code the tests expect.
  if (pid == 0) {
    // The working directory changes before the capture files are opened, so dir has to be
    // absolute: a relative out would be created below dir, while the parent looks for it from its
    // own directory.
    if (chdir(dir.c_str()) != 0) _exit(120);
    const int in = open("/dev/null", O_RDONLY);
    // Without O_CREAT, outTo has to name something that exists already, such as a device; a
    // mistyped path ends in 121 instead of leaving a new file.
    const int o = outTo != nullptr ? open(outTo, O_WRONLY)
                                   : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || e < 0) _exit(121);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    // The pointers borrow the strings of args, which live until execv replaces the process. The
    // list has to end in a null pointer.
    std::vector<char*> argv{const_cast<char*>("torvel")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TORVEL_BINARY, argv.data());
    // Reached only when execv fails, since on success it does not return.
    _exit(122);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  TorvelResult r;
  // Death by a signal is mapped as a shell does it: SIGSEGV, 11, becomes 139, so a crash cannot
  // pass for the expected 0, 1 or 64.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (outTo == nullptr) r.out = ReadWholeFile(out);
  r.err = ReadWholeFile(err);
  // With outTo given this file was never made; remove then just returns false.
  fs::remove(out);
  fs::remove(err);
  return r;
}

TEST(CommandLine, HelpAndVersionAnswerAndAnythingElseIsAUsageError) {
  const auto dir = MakeScratchDir("args");
  // The content is no real game, only a marker: the end of the test compares it to show that no
  // run rewrote it.
  WriteWholeFile(dir / "BSP.DAT", "eine Partie");

  const TorvelResult help = RunWithArguments(dir, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // rfind with position 0 can match only at the very start, so 0 means the text begins with these
  // lines.
  EXPECT_EQ(help.out.rfind("Aufruf: torvel [--protokoll] [--antworten]\n"
                           "        torvel --neu NAME | --pruefen NAME | --eingang NAME\n"
                           "        torvel --formulare NAME | --web NAME | --help | --version\n",
                           0),
            0u)
      << help.out;
  for (const char* named :
       {"torvel < tasten.txt", "--neu NAME", "--pruefen NAME", "NAME.PRO", "NAME.ARCHIV/",
        "share/torvel/", "Tasten aus einer Datei bekommen dieses Angebot nie",
        "  --protokoll     nimmt die Antworten aus NAME.PRO ohne Frage",
        "  --antworten     liest NAME.EIN/ auch mit Tasten aus einer Datei",
        "  --eingang NAME  zeigt, was ein Lauf jetzt aus NAME.EIN/", "\"Speichern unter\"",
        "mbox-Export", "  --web NAME      macht den Ordner NAME.WEB/"}) {
    EXPECT_NE(help.out.find(named), std::string::npos) << named;
  }
  EXPECT_NE(help.out.find("Ende: 0 fertig, 1 Fehler (nichts gespeichert), 2 Eingabe zu Ende,\n"
                          "3 gespeichert, aber das Verzeichnis nicht gesichert oder noch nicht "
                          "jede Datei\nan Ort und Stelle (das holt der nächste Lauf von torvel "
                          "nach), 64 falscher\nAufruf.\n"),
            std::string::npos)
      << help.out;
  // Read in an 80-column terminal: no line of the usage text wraps.
  std::size_t start = 0;
  // Only the part before this heading is measured; if the heading were absent, find would give
  // npos and substr the whole text.
  const std::string usage = help.out.substr(0, help.out.find("\nBeispielpartie"));
  while (start < usage.size()) {
    // A last line without a newline gives npos, which min turns into the size; start then passes
    // the end and the loop stops.
    const std::size_t end = std::min(usage.find('\n', start), usage.size());
    const std::string line = usage.substr(start, end - start);
    std::size_t columns = 0;
    // UTF-8 continuation bytes (10xxxxxx) are not counted, so "ä", the bytes C3 A4, is one column.
    for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    EXPECT_LE(columns, 79u) << line;
    start = end + 1;
  }
  EXPECT_EQ(help.err, "");

  const TorvelResult version = RunWithArguments(dir, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "torvel 1.72 (TORVEL/PC, 2002-08-31 20:59)\n");
  EXPECT_EQ(version.err, "");

  struct Wrong {
    std::vector<std::string> args;
    std::string message;
  };
  // The literal is split before BSP because a hex escape takes every hex digit that follows, and B
  // would join \x9e. In the last case ESC and BEL each come back as "?", so the message sends no
  // control sequence to the terminal.
  const Wrong wrong[] = {
      {{"-h"}, "torvel: unbekanntes Argument \xe2\x80\x9e-h\xe2\x80\x9c\n\n"},
      {{"BSP"},
       "torvel: unbekanntes Argument \xe2\x80\x9e"
       "BSP\xe2\x80\x9c\n\n"},
      {{"--help", "--version"}, "torvel: zu viele Argumente\n\n"},
      {{"--protokoll", "BSP"}, "torvel: zu viele Argumente\n\n"},
      {{"--antworten", "--protokoll", "--antworten"}, "torvel: zu viele Argumente\n\n"},
      {{"--eingang"}, "torvel: zu --eingang fehlt der Name der Partie\n\n"},
      {{"--pruefen"}, "torvel: zu --pruefen fehlt der Name der Partie\n\n"},
      {{"--pruefen", "BSP", "BSP"}, "torvel: zu viele Argumente\n\n"},
      {{"--web"}, "torvel: zu --web fehlt der Name der Partie\n\n"},
      {{"--web", "BSP", "BSP"}, "torvel: zu viele Argumente\n\n"},
      {{"\x1b]2;x\a"}, "torvel: unbekanntes Argument \xe2\x80\x9e?]2;x?\xe2\x80\x9c\n\n"},
  };
  for (const Wrong& w : wrong) {
    SCOPED_TRACE(w.args.front());
    const TorvelResult r = RunWithArguments(dir, w.args);
    EXPECT_EQ(r.exitCode, 64);
    EXPECT_EQ(r.out, "");
    // A usage error prints its message, a blank line and then exactly the text of --help, all on
    // standard error, so standard output stays empty for a pipe.
    EXPECT_EQ(r.err, w.message + help.out);
  }
  EXPECT_EQ(ListDir(dir), "BSP.DAT\n");  // nothing touched, no lock taken
  EXPECT_EQ(ReadWholeFile(dir / "BSP.DAT"), "eine Partie");
  fs::remove_all(dir);
}

TEST(Install, PutsTheProgramAndItsCompanionsBelowThePrefix) {
  const auto prefix = MakeScratchDir("prefix");
  // cmake --install wants the top of the build tree, so this relies on the program being built
  // directly there.
  const fs::path build = fs::path(TORVEL_BINARY).parent_path();
  const std::string command =
      "cmake --install '" + build.string() + "' --prefix '" + prefix.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(fs::is_regular_file(prefix / "bin/torvel"));
  // Stripped: the section names of the debug information are gone, which the build keeps.
  EXPECT_NE(ReadWholeFile(TORVEL_BINARY).find(".debug_info"), std::string::npos);
  // This says something only together with the check before it: a build without debug information
  // would pass here even if nothing were stripped.
  EXPECT_EQ(ReadWholeFile(prefix / "bin/torvel").find(".debug_info"), std::string::npos);
  EXPECT_EQ(ListDir(prefix / "share/torvel"),
            "BEISPIEL.DAT\nblank.gif\nboerse.css\nbuy.gif\nbuy1000.gif\nsell.gif\nsell500.gif\n");
  const fs::path source = TORVEL_SOURCE_DIR;
  EXPECT_EQ(ReadWholeFile(prefix / "share/torvel/boerse.css"),
            ReadWholeFile(source / "web/boerse.css"));
  EXPECT_EQ(ReadWholeFile(prefix / "share/torvel/BEISPIEL.DAT"),
            ReadWholeFile(source / "sample/BEISPIEL.DAT"));
  // Both runs below share this file; the shell's ">" empties it each time, so the second check
  // cannot see the version text.
  const fs::path said = prefix / "version.txt";
  const std::string run =
      "'" + (prefix / "bin/torvel").string() + "' --version >'" + said.string() + "'";
  EXPECT_EQ(std::system(run.c_str()), 0);
  EXPECT_EQ(ReadWholeFile(said), "torvel 1.72 (TORVEL/PC, 2002-08-31 20:59)\n");
  // The installed program's usage text names the folder of its companions.
  const std::string help =
      "'" + (prefix / "bin/torvel").string() + "' --help >'" + said.string() + "'";
  EXPECT_EQ(std::system(help.c_str()), 0);
  // The scratch prefix is given only at install time, so a folder fixed for the build tree would
  // not match.
  EXPECT_NE(ReadWholeFile(said).find("\n  " + (prefix / "share/torvel/").string() + "\n"),
            std::string::npos)
      << ReadWholeFile(said);
  fs::remove_all(prefix);
}

}  // namespace

namespace {

// A text that cannot be written (a full disk, /dev/full) is no answer: exit 1 and a word on
// standard error, so that a script does not take it for the text.
TEST(CommandLine, AnAnswerThatCannotBeWrittenSaysSo) {
  const auto dir = MakeScratchDir("args-full");
  for (const char* arg : {"--help", "--version"}) {
    SCOPED_TRACE(arg);
    // Opening /dev/full succeeds and each write fails with ENOSPC, so the program can notice the
    // failure only by checking its writes or the flush of its buffer.
    const TorvelResult r = RunWithArguments(dir, {arg}, "/dev/full");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "torvel: Die Ausgabe kann nicht geschrieben werden (kein Platz mehr auf dem "
              "Datentr\xc3\xa4ger).\n");
  }
  fs::remove_all(dir);
}

}  // namespace
