#pragma once
// The game file of the turn, read once. Its selection opens it (the test that it exists and can
// be read); once the game is locked and a cut-off commit completed, its bytes are read through
// that descriptor into one value, which every step that needs the game file takes: the journal's
// check value, the line copy for NAME.OLD, the parser, the archive's copy and, at the commit, the
// check that the file still holds those bytes. The file is opened a second time only when that
// check finds another file in its place (an editor that saved through a new file).

#include <string>
#include <string_view>

struct GameFileBytes {
  std::string name;      // "BSP.DAT", code page 437, as messages name it
  std::string target;    // where that name leads on the file system, links followed
  std::string onDisk;    // what the file holds: the commit replaces it only while it still does
  std::string redo;      // a redo: the game file that the redone turn read; empty otherwise
  std::string text;      // what the turn is evaluated from, in code page 437
  std::string lineCopy;  // the line copy of text: the new NAME.OLD and the journal's check value

  // The bytes the turn is evaluated from, byte for byte (the archive's NAME.OLD).
  const std::string& Read() const { return redo.empty() ? onDisk : redo; }
};

// Keeps the descriptor of name (such as "BSP.DAT"), opened by its selection, for the reading.
void HoldGameFile(const std::string& name, int fd);

// Reads baseName.DAT whole, through the descriptor its selection opened when the name still
// leads to that file (otherwise it is opened again), and turns a UTF-8 file into its code page
// 437 form (a character without one is a problem of the file, game_file_problems.h). A file that
// is gone ends the run in order (" FILE ... NOT FOUND!"); one that cannot be read stops it.
const GameFileBytes& ReadTurnGameFile(const std::string& baseName);

// The same for a look at the file that changes nothing (torvel --pruefen): read through the
// descriptor of its selection whatever the name leads to now, and a file that cannot be read,
// gone meanwhile included, is an error stop that waits for no key.
const GameFileBytes& ReadGameFileToCheck(const std::string& baseName);

// The game file read last.
const GameFileBytes& TurnGameFile();

// A redo of the turn that wrote the game file: the turn is evaluated from `bytes`, the game file
// that turn read, while the game file stays what the commit checks and replaces.
void EvaluateTurnFrom(std::string bytes);

// Whether the game file still holds what was read: 0 when it does, -1 when it was changed,
// replaced or removed, or the errno of a failure to read it.
int CheckTurnGameFileUnchanged();

// Lets go of the game file (a fresh run).
void ForgetTurnGameFile();
