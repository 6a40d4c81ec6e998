#pragma once
// A game file is code page 437 text, or UTF-8 when the whole file is valid UTF-8 and holds at
// least one character of more than one byte (as a modern editor saves it). A UTF-8 file is
// read as its code page 437 form; the writer always writes code page 437.

#include <string>

// True when the bytes are valid UTF-8 and hold a character of more than one byte.
bool IsUtf8GameFile(const std::string& bytes);

// Turns the content of a UTF-8 game file into code page 437 (a byte order mark at its start is
// dropped; from a Ctrl-Z on, which ends the file for the reader, nothing is converted). A
// character that code page 437 does not have is a problem (game_file_problems.h) that names its
// line, and stands as "?". Content in code page 437 stays as it is.
void ConvertGameFileText(const std::string& fileName, std::string& content);
