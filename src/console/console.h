#pragma once
// The console operations that every dialogue uses, on the 80x25 window (screen.h). Texts are
// code page 437 bytes. Coordinates are 1-based: column 1..80, line 1..25.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/keys.h"  // the keys' codes

void ClearScreen();
void ClearToEndOfLine();
// A position outside the window (column 0 included) leaves the cursor where it was.
void GotoXY(int column, int line);
int WhereX();
int WhereY();
void SetInputColours();   // black on light grey
void SetNormalColours();  // light grey on black

// Writes at the cursor in the current colours (see WriteBytes for control characters).
void Write(std::string_view text);
// Writes text and a line end (CR LF).
void WriteLine(std::string_view text = {});

// Waits for one key and returns its character without echo. A key without a character returns
// 0 and, at the next call, its scan code. The keys of the input source (input_source.h) come
// first, when one is set.
int ReadKey();

// Reads one line with echo: at most 126 characters are kept, Backspace erases the last one,
// Esc the whole line, Enter ends it and moves the cursor to the start of the next line.
std::string ReadLine();

// Reads keys without echo until Enter arrives; every other key is ignored. It passes at once
// while the input source says so.
void WaitForEnter();

inline constexpr std::size_t kReadLineMax = 126;

// Program start: the model is blank, the colours normal, no input source.
void InitializeConsole();
