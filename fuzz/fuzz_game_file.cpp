// The game file reader on any bytes: either a state within every capacity and range, which the
// writer turns into a file that reads back to the same state and is rewritten byte for byte, or
// an error stop (exit code 1) that names the file. Never a crash, an access out of bounds, a
// hang or a second wait for keys.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "gamefile/atomic_write.h"
#include "gamefile/game_file.h"
#include "state/run_end.h"
#include "support/console_fixture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  EmptyDirectory();
  WriteFileBytes("F.DAT", std::string_view(reinterpret_cast<const char*>(data), size));

  const RunEnd first = ReadGameFileForTest("F");
  if (first.exitCode != -1) {
    if (first.exitCode != kExitError) Fail("the reader ended the run with the wrong code");
    if (first.message.find("F.DAT") == std::string::npos) {
      Fail("the error stop does not name the file", first.message);
    }
    return 0;
  }
  CheckStateAsRead();
  const std::string state = PersistentFields();

  try {
    WriteGameFile("F");
    CommitTurn();
  } catch (const RunEnd& end) {
    Fail("the writer refused a state the reader accepted", end.message);
  }
  const FileBytes written = ReadFileBytes("F.DAT");

  const RunEnd again = ReadGameFileForTest("F");
  if (again.exitCode != -1) Fail("the writer's file does not read back", again.message);
  if (PersistentFields() != state) {
    Fail("the state read back differs", state + "\n" + PersistentFields());
  }
  try {
    WriteGameFile("F");
    CommitTurn();
  } catch (const RunEnd& end) {
    Fail("the second write failed", end.message);
  }
  if (ReadFileBytes("F.DAT").bytes != written.bytes) Fail("the rewrite is not byte for byte");
  if (DirectoryListing() != "F.DAT ") Fail("files left behind", DirectoryListing());
  return 0;
}
