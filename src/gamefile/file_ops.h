#pragma once
// The file operations through which every file of a run is tested, opened, created or deleted.
//
// An output file is never written in place: its bytes are collected, then written to a
// temporary file in the same directory, synced and renamed over the name when the file is
// closed. A run that fails or is killed therefore leaves every file either as it was or
// complete. A failing operation stops the run with a message that names the file and the cause.

#include <cstddef>
#include <string>
#include <string_view>

// True when the name is a regular file that can be opened for reading; every failure gives
// false, unreported.
bool FileExists(const std::string& name);

// Deletes the file when FileExists says it exists; a failure stops the run.
void DeleteIfExists(const std::string& name);

// A text file opened for reading: its whole content, read at once.
struct TextFileIn {
  std::string name;
  std::string content;
  std::size_t pos = 0;  // next byte to read
  int line = 1;         // line number of pos, for messages
};

// Opens the file for reading from its start. A file that does not exist ends the run in order:
// " FILE name NOT FOUND!" and " PROGRAM TERMINATED", the game master's Enter, exit code 0.
// A file that exists but cannot be read stops the run.
void OpenForReading(TextFileIn& file, const std::string& name);
// Lets go of the content read.
void CloseFile(TextFileIn& file);

// A text file being written (see above).
struct TextFileOut {
  std::string name;
  std::string content;
  bool open = false;
};

// Starts a new file of that name; the old file stays untouched until CloseFile.
void CreateForWriting(TextFileOut& file, const std::string& name);
void WriteText(TextFileOut& file, std::string_view bytes);
// Writes bytes and the line end CR LF.
void WriteTextLine(TextFileOut& file, std::string_view bytes = {});
// Writes the file to a temporary file beside it, syncs it and renames it over the name,
// keeping the permissions of a file it replaces. A failure removes the temporary file, leaves
// the old file as it was and stops the run.
void CloseFile(TextFileOut& file);
