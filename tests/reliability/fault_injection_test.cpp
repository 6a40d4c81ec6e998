// Whole runs of the example turn in which one operation on one output file fails: creating,
// writing (at once or after part of the file), syncing, closing or renaming NAME.AUS, NAME.TAB,
// NAME.HTM, NAME.OLD or NAME.DAT, with a full disk, a missing permission or a device error. A
// preloaded library makes the system call fail. Each time the run stops with exit code 1 and a
// message that names the file and the cause and says that the turn was not saved. Every file is
// written and synced before the first is put in place, so a failure while writing leaves every
// file as it was; a failed rename leaves the files put in place before it complete and the rest
// as they were. No temporary file stays. A folder that cannot be synced after NAME.DAT is in
// place ends the run with exit code 3: the turn is saved.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "reliability/reliability_support.h"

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
      faults.push_back({"rename", 0, file, cause, file});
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

}  // namespace
