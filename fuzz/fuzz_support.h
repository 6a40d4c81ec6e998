#pragma once
// What the fuzz targets share: a private directory for the files of the code under test, the
// report of a broken property, and the checks that more than one target makes.

#include <cstdint>
#include <string>
#include <string_view>

#include "state/run_end.h"

// Moves the process into a fresh directory of its own (on a RAM disk when there is one), so that
// every file the code under test writes lands there; the directory goes when the fuzzer ends.
void EnterScratchDirectory();

// A broken property is a finding like a crash: prints it and aborts, so that libFuzzer keeps
// the input.
[[noreturn]] void Fail(std::string_view what, std::string_view detail = {});

// A file of the current directory: whether it is there, and its bytes.
struct FileBytes {
  bool exists = false;
  std::string bytes;
};
FileBytes ReadFileBytes(const std::string& name);
void WriteFileBytes(const std::string& name, std::string_view bytes);
// The names in the current directory, sorted, separated by blanks.
std::string DirectoryListing();
// Removes every file of the current directory.
void EmptyDirectory();

// Every cursor position in the terminal output lies inside the 80x25 window.
void CheckCursorMoves(std::string_view mirror);

// The persistent part of the game state, one field after the other; two states with the same
// text would give the same game file.
std::string PersistentFields();

// The game state as the reader leaves it: counts within the capacities, texts that fit a line,
// the values the later steps divide by or add up within their ranges, and every table entry
// outside the counts still zero.
void CheckStateAsRead();

// Reads name.DAT with the test console (one Enter for the wait at its end). Gives the run end
// when the reader stopped the run, and an exit code of -1 when it read the file.
RunEnd ReadGameFileForTest(const std::string& baseName);
