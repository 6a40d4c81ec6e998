#pragma once
// The file operations through which every file of a run is tested, opened, created or deleted.
// Names are code page 437, as the run forms them; the file system sees them in UTF-8.
//
// An output file is never written in place: its bytes are collected, and closing it prepares
// it for the commit of the turn (atomic_write.h), which writes every file of the turn to a
// temporary file, syncs it and renames them all into place together. A run that fails or is
// killed therefore leaves every file as it was. A failing operation stops the run with a
// message that names the file and the cause.

#include <cstddef>
#include <string>
#include <string_view>

#include "gamefile/atomic_write.h"

// True when the name is a regular file that can be opened for reading; every failure gives
// false, unreported.
bool FileExists(const std::string& name);

// Deletes the file when FileExists says it exists; a failure stops the run.
void DeleteIfExists(const std::string& name);

// A text file opened for reading: its whole content, read at once.
struct TextFileIn {
  std::string name;
  std::string content;
};

// Opens the file for reading from its start. A file that does not exist ends the run in order:
// " FILE name NOT FOUND!" and " PROGRAM TERMINATED", the game master's Enter, exit code 0.
// A file that exists but cannot be read stops the run.
void OpenForReading(TextFileIn& file, const std::string& name);

// The same for the descriptor alone: opens the file `name` (osName on the file system) for
// reading, or ends or stops the run as above.
int OpenFileForReading(const std::string& name, const std::string& osName);
// Reads everything from fd into content; a failure closes fd and stops the run, naming the file.
void ReadWholeOrStop(const std::string& name, int fd, std::string& content);

// The orderly end of a file that is not there (see OpenForReading).
[[noreturn]] void FileNotFound(const std::string& name);
// Lets go of the content read.
void CloseFile(TextFileIn& file);

// A text file being written (see above).
struct TextFileOut {
  std::string name;
  std::string content;
  bool open = false;
  CommitPlace place = CommitPlace::kReport;  // when it is put in place among the turn's files
};

// Starts a new file of that name; the old file stays untouched until CloseFile.
void CreateForWriting(TextFileOut& file, const std::string& name);
void WriteText(TextFileOut& file, std::string_view bytes);
// Writes bytes and the line end CR LF.
void WriteTextLine(TextFileOut& file, std::string_view bytes = {});
// Prepares the file for the commit of the turn (CommitTurn), which puts it in place
// keeping the permissions of a file it replaces.
void CloseFile(TextFileOut& file);
