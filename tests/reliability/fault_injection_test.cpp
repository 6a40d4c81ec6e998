// Whole runs of the example turn in which one operation on one output file fails: creating,
// writing (at once or after part of the file), syncing, closing or renaming NAME.AUS, NAME.TAB,
// NAME.HTM, NAME.OLD or NAME.DAT, with a full disk, a missing permission or a device error. A
// preloaded library makes the system call fail. A failure while writing stops the run with exit
// code 1 and a message that names the file and the cause and says that the turn was not saved:
// every file is written and synced before the first is put in place, so every file is as it was,
// and no temporary file stays. A rename fails once the commit record is in place: the turn is
// saved (exit code 3), the files put in place before it are complete and the rest as they were,
// and the next run puts them in place. A folder that cannot be synced after NAME.DAT is in place
// ends the run with exit code 3 as well.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "reliability/reliability_support.h"
#include "reliability/turn_states.h"

namespace {

using namespace reliability;

struct Cause {
  int error;
  const char* name;
  const char* text;  // how the message names it
};

const Cause kCauses[] = {
    {ENOSPC, "ENOSPC", "kein Platz mehr auf dem Datenträger"},
    {EACCES, "EACCES", "keine Berechtigung"},
    {EIO, "EIO", "Ein-/Ausgabefehler des Datenträgers"},
};

struct Fault {
  std::string op;    // as the preloaded library names it
  long after = 0;    // write: bytes that go through before the failing call
  std::size_t file;  // index into kGameFiles
  Cause cause;
  // How many files of the commit order are complete afterwards; the rest are as they were.
  std::size_t complete;
  int exitCode = 1;
  bool nextRunCompletes =
      false;  // the commit record stays, and the next run puts the rest in place
};

std::string NameOf(const Fault& f) {
  std::string ext = kGameFiles[f.file].substr(4);
  std::string op = f.op == "write" && f.after > 0 ? "partial_write" : f.op;
  return op + "_" + ext + "_" + f.cause.name;
}

std::vector<Fault> AllFaults() {
  std::vector<Fault> faults;
  for (std::size_t file = 0; file < kGameFiles.size(); ++file) {
    for (const Cause& cause : kCauses) {
      faults.push_back({"create", 0, file, cause, 0});
      faults.push_back({"write", 0, file, cause, 0});
      faults.push_back({"write", 7, file, cause, 0});
      faults.push_back({"sync", 0, file, cause, 0});
      faults.push_back({"close", 0, file, cause, 0});
      faults.push_back({"rename", 0, file, cause, file, 3, true});
    }
  }
  // Every rename went through and only the folder could not be synced once after them.
  faults.push_back({"dirsync", 0, 4, kCauses[2], 5, 3});
  // NAME.DAT cannot be read: the backup reads it first, so nothing is touched at all.
  for (const Cause& cause : kCauses) faults.push_back({"read", 0, 4, cause, 0});
  return faults;
}

// Test names and failure messages show the fault by its name.
void PrintTo(const Fault& f, std::ostream* os) {
  *os << NameOf(f);
}

class FileFault : public testing::TestWithParam<Fault> {};

TEST_P(FileFault, StopsTheRunAndKeepsEveryFileWholeOrAsItWas) {
  const std::filesystem::path shim = FaultShim();
  ASSERT_TRUE(std::filesystem::exists(shim)) << shim;
  const Snapshot& after = ExampleResult();
  ASSERT_FALSE(after.empty()) << "the example turn does not run";
  const Fault& f = GetParam();
  const auto dir = MakeScratchDir("fault");
  PrepareExample(dir, true);
  const auto log = dir.parent_path() / (dir.filename().string() + ".fired");

  const auto [code, err] =
      RunWithEnv(dir, ExampleKeys(),
                 {"LD_PRELOAD=" + shim.string(), "TORVEL_FAULT_OP=" + f.op,
                  "TORVEL_FAULT_FILE=" + kGameFiles[f.file],
                  "TORVEL_FAULT_ERRNO=" + std::to_string(f.cause.error),
                  "TORVEL_FAULT_AFTER=" + std::to_string(f.after),
                  "TORVEL_FAULT_LOG=" + log.string(), AsanOptionsForPreload()});

  EXPECT_FALSE(ReadWholeFile(log).empty()) << "the fault never fired";
  EXPECT_EQ(code, f.exitCode) << err;
  EXPECT_NE(err.find(kGameFiles[f.file]), std::string::npos) << err;
  EXPECT_NE(err.find(f.cause.text), std::string::npos) << err;
  if (f.op == "read") {
    // The game file could not be read at the start: there is no turn to save.
  } else if (f.exitCode == 1) {
    EXPECT_NE(err.find("nicht gespeichert"), std::string::npos) << err;
  } else {
    EXPECT_NE(err.find("Der Zug ist gespeichert"), std::string::npos) << err;
  }
  const Snapshot before = EarlierSnapshot();
  const Snapshot now = TakeSnapshot(dir);
  for (std::size_t i = 0; i < kGameFiles.size(); ++i) {
    const std::string& name = kGameFiles[i];
    if (i < f.complete) {
      EXPECT_EQ(now.at(name), after.at(name)) << name << " is not the complete new file";
    } else {
      EXPECT_EQ(now.at(name), before.at(name)) << name << " is not as it was";
    }
  }
  if (f.nextRunCompletes) {
    EXPECT_NE(err.find(std::string("Der Zug ist gespeichert; noch nicht an Ort und Stelle: ") +
                       kGameFiles[f.file]),
              std::string::npos)
        << err;
    EXPECT_TRUE(std::filesystem::exists(dir / kRecord));
    const TorvelResult next = RunTorvel(dir, "BSP\r");
    EXPECT_EQ(next.exitCode, 2) << next.err;
    EXPECT_EQ(NotNewTurn(TakeTree(dir)), "");
  }
  EXPECT_EQ(ForeignFiles(dir), std::vector<std::string>{});
  std::filesystem::remove_all(dir);
  std::filesystem::remove(log);
}

INSTANTIATE_TEST_SUITE_P(EveryFileOperation, FileFault, testing::ValuesIn(AllFaults()),
                         [](const testing::TestParamInfo<Fault>& p) { return NameOf(p.param); });

// The journal and the archive are files of the turn too: a journal that cannot be written, or a
// copy of the archive that does not fit, stops the run before anything is put in place.
TEST(JournalAndArchiveFault, StopTheRunAndSaveNothing) {
  const std::filesystem::path shim = FaultShim();
  ASSERT_TRUE(std::filesystem::exists(shim)) << shim;
  struct Case {
    const char* op;
    const char* file;  // as the preloaded library matches it
    long after;
    const char* named;  // what the message names
  };
  const Case cases[] = {
      {"create", "BSP.PRO", 0, "BSP.PRO"},
      {"write", "BSP.PRO", 0, "BSP.PRO"},
      {"sync", "BSP.PRO", 0, "BSP.PRO"},
      {"rename", "BSP.PRO", 0, "BSP.PRO"},
      // NAME.AUS goes through whole, and ten bytes of its copy in the archive.
      {"write", "BSP.AUS", -1, "BSP.ARCHIV/1905-2/BSP.AUS"},
  };
  ASSERT_FALSE(ExampleResult().empty()) << "the example turn does not run";
  const long report = static_cast<long>(ExampleResult().at("BSP.AUS")->size());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + c.file);
    const auto dir = MakeScratchDir("jfault");
    PrepareExample(dir, true);
    const auto log = dir.parent_path() / (dir.filename().string() + ".fired");
    const auto [code, err] =
        RunWithEnv(dir, ExampleKeys(),
                   {"LD_PRELOAD=" + shim.string(), std::string("TORVEL_FAULT_OP=") + c.op,
                    std::string("TORVEL_FAULT_FILE=") + c.file, "TORVEL_FAULT_ERRNO=28",
                    "TORVEL_FAULT_AFTER=" + std::to_string(c.after < 0 ? report + 10 : c.after),
                    "TORVEL_FAULT_LOG=" + log.string(), AsanOptionsForPreload()});
    EXPECT_FALSE(ReadWholeFile(log).empty()) << "the fault never fired";
    EXPECT_EQ(code, 1) << err;
    EXPECT_NE(err.find(c.named), std::string::npos) << err;
    EXPECT_NE(err.find("kein Platz mehr"), std::string::npos) << err;
    EXPECT_NE(err.find("nicht gespeichert"), std::string::npos) << err;
    EXPECT_EQ(TakeSnapshot(dir), EarlierSnapshot());
    EXPECT_FALSE(std::filesystem::exists(dir / kArchive / "1905-2"));
    EXPECT_EQ(ForeignFiles(dir), std::vector<std::string>{});
    std::filesystem::remove_all(dir);
    std::filesystem::remove(log);
  }
}

// A limit on the size of a file (`ulimit -f`) is a full disk for the files that pass it: the
// system would end the program with a signal at the write that goes beyond it, with its
// temporary files left behind and no word on the turn.
TEST(FileSizeLimit, StopsTheRunLikeAFullDisk) {
  ASSERT_FALSE(ExampleResult().empty()) << "the example turn does not run";
  struct Case {
    long limit;
    const char* named;  // the first file that does not fit
  };
  // The journal is written first, then the reports; the page is the largest of them. The limit
  // holds for the message on standard error too, which goes to a file here.
  const long page = static_cast<long>(ExampleResult().at("BSP.HTM")->size());
  const long table = static_cast<long>(ExampleResult().at("BSP.AUS")->size());
  const Case cases[] = {{400, "BSP.PRO"}, {std::max(table, page / 2) + 1, "BSP.HTM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const auto dir = MakeScratchDir("fsize");
    PrepareExample(dir, true);
    const auto errFile = dir.parent_path() / (dir.filename().string() + ".err");
    RunningTorvel run = StartTorvel(dir, {}, errFile, {}, c.limit);
    SendKeys(run, ExampleKeys());
    const int code = Finish(run);
    const std::string err = ReadWholeFile(errFile);
    std::filesystem::remove(errFile);
    EXPECT_EQ(code, 1) << err;
    EXPECT_NE(err.find(std::string("Die Datei ") + c.named +
                       " kann nicht geschrieben werden (größer, als eine Datei hier sein darf)"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("nicht gespeichert"), std::string::npos) << err;
    EXPECT_EQ(TakeSnapshot(dir), EarlierSnapshot());
    EXPECT_EQ(ForeignFiles(dir), std::vector<std::string>{});
    std::filesystem::remove_all(dir);
  }
}

// Every file of the earlier turn but the one a test put in the way holds what it held.
void ExpectEarlierFilesBut(const std::filesystem::path& dir, const std::string& inTheWay) {
  for (const auto& [file, content] : EarlierSnapshot()) {
    if (file != inTheWay) {
      EXPECT_EQ(ReadWholeFile(dir / file), content) << file;
    }
  }
}

// A folder that bears the name of an output file can never be replaced by it. That is known before
// the first file is put in place, so the run stops there: no new report stands beside the old
// game file.
TEST(FolderInTheWay, OfAnOutputFileStopsTheRunBeforeAnythingIsReplaced) {
  for (const std::string name : {"BSP.AUS", "BSP.TAB", "BSP.HTM", "BSP.OLD"}) {
    SCOPED_TRACE(name);
    const auto dir = MakeScratchDir("inway");
    PrepareExample(dir, true);
    std::filesystem::remove(dir / name);
    std::filesystem::create_directory(dir / name);
    WriteWholeFile(dir / name / "notiz.txt", "bleibt\r\n");
    const auto [code, err] = RunWithEnv(dir, ExampleKeys(), {});
    EXPECT_EQ(code, 1) << err;
    EXPECT_NE(err.find(" Fehler: Die Datei " + name +
                       " kann nicht ersetzt werden (ein Verzeichnis trägt diesen Namen). Der Zug "
                       "wurde nicht gespeichert; alle Dateien außer BSP.PRO sind unverändert."),
              std::string::npos)
        << err;
    ExpectEarlierFilesBut(dir, name);
    EXPECT_EQ(ReadWholeFile(dir / name / "notiz.txt"), "bleibt\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / kArchive));
    std::vector<std::string> foreign = ForeignFiles(dir);
    std::erase(foreign, name);
    EXPECT_EQ(foreign, std::vector<std::string>{});
    std::filesystem::remove_all(dir);
  }
}

// A link that leads to a pipe or a device (a report "thrown away" into /dev/null): renaming the new
// file over it would put a plain file in the place of the pipe or the device, outside the game's
// folder. The run stops before anything is put in place, and the link and where it leads stay.
TEST(LinkToAPipe, InPlaceOfAnOutputFileStopsTheRunBeforeAnythingIsReplaced) {
  for (const std::string name : {"BSP.TAB", "BSP.OLD"}) {
    SCOPED_TRACE(name);
    const auto root = MakeScratchDir("linkpipe");
    const auto dir = root / "spiel";
    std::filesystem::create_directory(dir);
    std::filesystem::create_directory(root / "anderswo");
    PrepareExample(dir, true);
    std::filesystem::remove(dir / name);
    ASSERT_EQ(mkfifo((root / "anderswo/rohr").c_str(), 0644), 0);
    std::filesystem::create_symlink("../anderswo/rohr", dir / name);
    const auto [code, err] = RunWithEnv(dir, ExampleKeys(), {});
    EXPECT_EQ(code, 1) << err;
    EXPECT_NE(err.find(" Fehler: Die Datei " + name +
                       " kann nicht ersetzt werden (der Verweis führt zu keiner gewöhnlichen "
                       "Datei). Der Zug wurde nicht gespeichert; alle Dateien außer BSP.PRO sind "
                       "unverändert."),
              std::string::npos)
        << err;
    ExpectEarlierFilesBut(dir, name);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / name));
    EXPECT_TRUE(std::filesystem::is_fifo(root / "anderswo/rohr"));
    EXPECT_EQ(ListDir(root / "anderswo"), "rohr\n");
    std::vector<std::string> foreign = ForeignFiles(dir);
    std::erase(foreign, name);
    EXPECT_EQ(foreign, std::vector<std::string>{});
    std::filesystem::remove_all(root);
  }
}

// Two files of the turn that are one file through a link (NAME.OLD linked to NAME.DAT, a report
// linked to the game file): the second rename would replace what the first put there, and the
// backup or the report would be lost without a word. The run stops before anything is put in
// place.
TEST(LinkToAnotherFileOfTheTurn, StopsTheRunBeforeAnythingIsReplaced) {
  struct Case {
    const char* link;
    const char* to;
    const char* named;  // the two, in the order in which they are put in place
  };
  for (const Case& c : {Case{"BSP.OLD", "BSP.DAT", "BSP.OLD und BSP.DAT"},
                        Case{"BSP.AUS", "BSP.DAT", "BSP.AUS und BSP.DAT"},
                        Case{"BSP.HTM", "BSP.TAB", "BSP.TAB und BSP.HTM"}}) {
    SCOPED_TRACE(c.link);
    const auto dir = MakeScratchDir("linkturn");
    PrepareExample(dir, true);
    std::filesystem::remove(dir / c.link);
    std::filesystem::create_symlink(c.to, dir / c.link);
    const auto [code, err] = RunWithEnv(dir, ExampleKeys(), {});
    EXPECT_EQ(code, 1) << err;
    EXPECT_NE(err.find(std::string(" Fehler: Die Dateien ") + c.named +
                       " sind dieselbe Datei. Der Zug wurde nicht gespeichert; alle Dateien "
                       "außer BSP.PRO sind unverändert."),
              std::string::npos)
        << err;
    ExpectEarlierFilesBut(dir, c.link);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / c.link));
    EXPECT_EQ(ForeignFiles(dir), std::vector<std::string>{});
    std::filesystem::remove_all(dir);
  }
}

std::vector<std::string> FaultEnv(const std::string& op, const std::string& file,
                                  const std::filesystem::path& log,
                                  const std::filesystem::path& trace) {
  return {"LD_PRELOAD=" + FaultShim().string(), "TORVEL_FAULT_OP=" + op,
          "TORVEL_FAULT_FILE=" + file,          "TORVEL_FAULT_ERRNO=5",
          "TORVEL_FAULT_LOG=" + log.string(),   "TORVEL_FROM=BSP.AUS",
          "TORVEL_TRACE=" + trace.string(),     AsanOptionsForPreload()};
}

// The commit record that cannot be put in place: nothing of the turn is, and nothing is left.
TEST(CommitRecordFault, ARecordThatCannotBePutInPlaceSavesNothing) {
  ASSERT_FALSE(NewTurn().empty()) << "the example turn does not run";
  for (const char* op : {"create", "write", "sync", "rename"}) {
    SCOPED_TRACE(op);
    const auto dir = MakeScratchDir("recordfault");
    PrepareExample(dir, true);
    const auto log = dir.parent_path() / (dir.filename().string() + ".fired");
    const auto trace = dir.parent_path() / (dir.filename().string() + ".trace");
    // The record is written as a temporary file of the game file and then renamed to its name;
    // the game file's own temporary file and its copy in the archive come first.
    const bool rename = std::string(op) == "rename";
    std::vector<std::string> env = FaultEnv(op, rename ? kRecord : "BSP.DAT", log, trace);
    if (!rename) env.push_back("TORVEL_FAULT_SKIP=2");
    const auto [code, err] = RunWithEnv(dir, ExampleKeys(), env);
    EXPECT_FALSE(ReadWholeFile(log).empty()) << "the fault never fired";
    EXPECT_EQ(code, 1) << err;
    EXPECT_NE(err.find(" Fehler: Die Datei .BSP.torvel-commit kann nicht "), std::string::npos)
        << err;
    EXPECT_NE(err.find("(Ein-/Ausgabefehler des Datenträgers). Der Zug wurde nicht gespeichert; "
                       "alle Dateien außer BSP.PRO sind unverändert."),
              std::string::npos)
        << err;
    EXPECT_EQ(NotOldTurn(TakeTree(dir)), "");
    std::filesystem::remove_all(dir);
    std::filesystem::remove(log);
    std::filesystem::remove(trace);
  }
}

// The turn's folder of the archive that cannot be renamed into place: the turn is saved with its
// files in place, the folder waits under its temporary name with its files, every folder is
// synced all the same, and the next run puts the folder in place.
TEST(CommitRecordFault, AnArchiveFolderThatCannotBeRenamedIsPutInPlaceByTheNextRun) {
  ASSERT_FALSE(NewTurn().empty()) << "the example turn does not run";
  const auto dir = MakeScratchDir("archivefault");
  PrepareExample(dir, true);
  const auto log = dir.parent_path() / (dir.filename().string() + ".fired");
  const auto trace = dir.parent_path() / (dir.filename().string() + ".trace");
  const auto [code, err] = RunWithEnv(dir, ExampleKeys(), FaultEnv("rename", "1905-2", log, trace));
  EXPECT_FALSE(ReadWholeFile(log).empty()) << "the fault never fired";
  EXPECT_EQ(code, 3) << err;
  EXPECT_EQ(err,
            " Warnung: Der Ordner BSP.ARCHIV/1905-2 kann nicht abgelegt werden (Ein-/Ausgabefehler "
            "des Datenträgers). Der Zug ist gespeichert; noch nicht an Ort und Stelle: "
            "BSP.ARCHIV/1905-2. Das holt der nächste Lauf von torvel nach.\n");
  EXPECT_EQ(TakeSnapshot(dir), ExampleResult());
  // After the failed rename, the game's folder and the archive are synced.
  const std::string calls = ReadWholeFile(trace);
  const std::size_t failed = calls.find(" BSP.ARCHIV/1905-2\n");
  ASSERT_NE(failed, std::string::npos) << calls;
  EXPECT_NE(calls.find(" fsync " + dir.string() + "\n", failed), std::string::npos) << calls;
  EXPECT_NE(calls.find(" fsync " + (dir / kArchive).string() + "\n", failed), std::string::npos)
      << calls;
  const TorvelResult next = RunTorvel(dir, "BSP\r");
  EXPECT_EQ(next.exitCode, 2) << next.err;
  EXPECT_EQ(NotNewTurn(TakeTree(dir)), "");
  std::filesystem::remove_all(dir);
  std::filesystem::remove(log);
  std::filesystem::remove(trace);
}

}  // namespace

namespace {

// The journal, the lock file and the archive are files of the turn too: a link among them that
// leads to another file of the turn, or to something that is not a plain file (a folder, for the
// archive), stops the run before anything is written, the lock file included; the journal linked
// to the game file would otherwise have replaced the game with journal text.
TEST(LinkAmongTheFilesOfTheTurn, StopsTheRunBeforeAnythingIsWritten) {
  struct Case {
    const char* link;
    const char* to;  // from the game's folder; "" for a FIFO made there
    const char* message;
  };
  const std::string notSaved = " Der Zug wurde nicht gespeichert; alle Dateien sind unverändert.";
  const Case cases[] = {
      {"BSP.PRO", "BSP.DAT", " Fehler: Die Dateien BSP.DAT und BSP.PRO sind dieselbe Datei."},
      {"BSP.PRO", "BSP.OLD", " Fehler: Die Dateien BSP.OLD und BSP.PRO sind dieselbe Datei."},
      {"BSP.OLD", "BSP.PRO", " Fehler: Die Dateien BSP.OLD und BSP.PRO sind dieselbe Datei."},
      {"BSP.LCK", "BSP.DAT", " Fehler: Die Dateien BSP.DAT und BSP.LCK sind dieselbe Datei."},
      {"BSP.LCK", "BSP.PRO", " Fehler: Die Dateien BSP.PRO und BSP.LCK sind dieselbe Datei."},
      {"BSP.PRO", "",
       " Fehler: Die Datei BSP.PRO kann nicht ersetzt werden (der Verweis führt zu keiner "
       "gewöhnlichen Datei)."},
      {"BSP.LCK", "/dev/null",
       " Fehler: Die Datei BSP.LCK kann nicht angelegt werden (der Verweis führt zu keiner "
       "gewöhnlichen Datei). Ohne sie kann der Zug nicht sicher gespeichert werden."},
      {"BSP.ARCHIV", "BSP.AUS",
       " Fehler: Der Ordner BSP.ARCHIV kann nicht benutzt werden (der Verweis führt zu keinem "
       "Verzeichnis)."},
      {"BSP.ARCHIV", "fehlt",
       " Fehler: Der Ordner BSP.ARCHIV kann nicht benutzt werden (der Verweis führt zu keinem "
       "Verzeichnis)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.link) + " -> " + c.to);
    const auto dir = MakeScratchDir("turnlink");
    PrepareExample(dir, true);
    WriteWholeFile(dir / kJournal, "ein Protokoll\r\n");
    std::filesystem::remove(dir / c.link);
    if (std::string(c.to).empty()) {
      ASSERT_EQ(mkfifo((dir / "rohr").c_str(), 0644), 0);
      std::filesystem::create_symlink("rohr", dir / c.link);
    } else {
      std::filesystem::create_symlink(c.to, dir / c.link);
    }
    const Tree before = TakeTree(dir);
    const auto [code, err] = RunWithEnv(dir, ExampleKeys(), {});
    EXPECT_EQ(code, 1) << err;
    const std::string message = c.message;
    const bool lock = message.find("Ohne sie") != std::string::npos;
    EXPECT_EQ(err, message + (lock ? "" : notSaved) + "\n");
    EXPECT_EQ(Difference(TakeTree(dir), before), "");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / c.link));
    std::filesystem::remove_all(dir);
  }
}

// Links that lead where such a file or folder may well lie stay as they are: the journal and the
// archive are written where they lead.
TEST(LinkAmongTheFilesOfTheTurn, ToAPlainFileOrAFolderElsewhereIsFollowed) {
  const auto root = MakeScratchDir("turnlinkok");
  const auto dir = root / "spiel";
  std::filesystem::create_directories(dir);
  std::filesystem::create_directories(root / "ablage/archiv");
  PrepareExample(dir, true);
  WriteWholeFile(root / "ablage/protokoll.txt", "ein altes Protokoll\r\n");
  std::filesystem::create_symlink("../ablage/protokoll.txt", dir / kJournal);
  std::filesystem::create_symlink("../ablage/archiv", dir / kArchive);
  const auto [code, err] = RunWithEnv(dir, ExampleKeys(), {});
  EXPECT_EQ(code, 0) << err;
  EXPECT_EQ(TakeSnapshot(dir), ExampleResult());
  EXPECT_TRUE(std::filesystem::is_symlink(dir / kJournal));
  EXPECT_EQ(ReadWholeFile(root / "ablage/protokoll.txt"), NewTurn().at(kJournal));
  EXPECT_EQ(ReadWholeFile(root / "ablage/archiv/1905-2/BSP.DAT"), ExampleResult().at("BSP.DAT"));
  EXPECT_EQ(ReadWholeFile(root / "ablage/archiv/1905-2.unfertig/BSP.PRO"),
            "ein altes Protokoll\r\n");
  std::filesystem::remove_all(root);
}

}  // namespace
