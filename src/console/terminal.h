#pragma once
// The terminal behind the window model: the ANSI mirror of every change on standard output and
// the bytes of standard input. A run on a terminal puts it in raw mode and an alternate screen
// with autowrap off and a scroll region of lines 1 to 25; the model does every wrap and scroll
// itself, so a larger terminal shows the same 80x25 picture in its top-left corner.

#include <cstdint>
#include <string>
#include <string_view>

// Called by the window model for every change.
void MirrorPut(int column, int line, uint8_t ch, uint8_t attr);
void MirrorClear(uint8_t attr);
void MirrorClearToEndOfLine(int column, int line, uint8_t attr);
void MirrorScroll(uint8_t attr);
void MirrorBell();

// Writes what the mirror has buffered, with the cursor moved to the model's cursor.
void FlushTerminal();

// The real program: standard input and output, raw mode on a terminal, signal handlers.
void StartTerminal();
// Gives the terminal back as it was. Safe to call more than once.
void StopTerminal();

// Tests: keys come from the string, mirror output is collected instead of written.
void UseTestTerminal(std::string_view keys);
// Appends keys for a test terminal.
void AddTestKeys(std::string_view keys);
// What the mirror has produced since the last call (test terminal only).
std::string TakeMirrorOutput();

// One byte of input, or kNoByte at the end of input, or kTimedOut when a wait of timeoutMs
// (0 or more) passed without one. timeoutMs < 0 waits as long as it takes.
inline constexpr int kNoByte = -1;
inline constexpr int kTimedOut = -2;
int NextInputByte(int timeoutMs);
// True when standard input is a terminal (key sequences then need a short wait).
bool InputIsTerminal();
