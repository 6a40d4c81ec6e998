#pragma once
// How the files of a run are named on the file system. Inside the program a file name is code
// page 437 text (the base name as typed, then an upper-case extension); the file system speaks
// UTF-8, so every name is turned into UTF-8 on its way out. A game file found under another
// spelling (its name differs only in upper and lower case) is known under that spelling.

#include <optional>
#include <string>
#include <tuple>

#include <sys/types.h>

// The file system's name of a file of the run.
std::string OsName(const std::string& name);

// From now on the file name (code page 437) stands for osName on the file system.
void SetGameFileSpelling(const std::string& name, const std::string& osName);
void ForgetGameFileSpelling();

// The file that a path finally stands for: symbolic links are followed (relative ones from the
// link's own folder); a path that is no link, or does not exist, stands for itself.
std::string LinkTarget(const std::string& path);

// The folder part of a path ("." when it has none) and the name in it.
std::string DirectoryOf(const std::string& path);
std::string BaseNameOf(const std::string& path);

// Where a file lies: its folder (as the file system knows it, whatever path leads there) and its
// name in it; nullopt when the folder is not there. Two paths with one place are one file.
std::optional<std::tuple<dev_t, ino_t, std::string>> PlaceOf(const std::string& path);

// The current folder as an absolute path; empty when it cannot be told.
std::string CurrentFolder();
