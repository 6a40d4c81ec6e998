#pragma once
// Finding the game file that the game master names.

#include <string>
#include <vector>

// Looks for baseName.DAT: the file of exactly that name, or else the one file whose name differs
// from it only in upper and lower case (two or more such files are not guessed between). True
// when found; baseName then holds the base name of the run's files, spelt as in the directory,
// the game file is known under its own spelling (file_names.h), and the descriptor that the test
// opened is kept for its reading (game_file_read.h). A game file that exists but
// cannot be read (no permission, a folder, a FIFO, a device, a link that leads nowhere) stops
// the run with a message that names the file and the cause.
bool FindGameFile(std::string& baseName);

// Notes from the listing of the folder of baseName.DAT (game_folder.h) whether two game files
// there have names that differ only in case.
void NoteGameFileSpellings(const std::string& baseName);

// Stops the run unless osPath is a regular file that can be opened for reading; the message
// names the file as `name` and the cause. OpenReadable gives the descriptor it opened.
void CheckReadable(const std::string& name, const std::string& osPath);
int OpenReadable(const std::string& name, const std::string& osPath);

// The base names (code page 437, sorted by their bytes) of the regular files in the folder
// where baseName.DAT is looked for whose names end in ".DAT" in any case: the games there.
std::vector<std::string> GamesBeside(const std::string& baseName);

// The entry that baseName.DAT names, or one whose name differs from it only in upper and lower
// case, whatever it is (a file, a folder, a link that leads nowhere); empty when there is none.
// Gives its name (code page 437) as it is spelt in the folder.
std::string TakenGameFileName(const std::string& baseName);
