#pragma once
// The terminal behind the window model: the ANSI mirror of every change on standard output and
// the bytes of standard input. A run on a terminal puts it in raw mode and an alternate screen
// with autowrap off and a scroll region of lines 1 to 25; the model does every wrap and scroll
// itself, so a larger terminal shows the same 80x25 picture in its top-left corner. A terminal
// of 24 lines shows the short view of short_view.h; a smaller one a warning, and a key typed
// while it stands is dropped with the bell.
//
// The mirror knows what every cell of the terminal holds and sends only what changes, each
// change in its shortest form. Its bytes are written when the program is about to wait for a
// key and none is waiting (and when the terminal is given back), so keys typed ahead and key
// scripts cost a handful of writes; whenever the program waits, the terminal shows the model.

#include <cstdint>
#include <string>
#include <string_view>

// Called by the window model for every change. Characters come a run at a time: chars stand in
// one line from column on, all in attr, the last of them at most in column 80.
void MirrorText(int column, int line, std::string_view chars, uint8_t attr);
void MirrorClear(uint8_t attr);
void MirrorClearToEndOfLine(int column, int line, uint8_t attr);
void MirrorScroll(uint8_t attr);
void MirrorBell();

// Writes what the mirror has buffered, with the cursor moved to the model's cursor.
void FlushTerminal();

// hook is called whenever the program is about to block waiting for a key and no key is
// waiting, just before the screen is written: output that another module holds back goes out
// under the same rule as the screen's. nullptr removes it.
void SetBeforeWaitHook(void (*hook)());

// The real program: standard input and output, raw mode on a terminal, signal handlers.
void StartTerminal();
// Gives the terminal back as it was. Safe to call more than once.
void StopTerminal();

// Tests: keys come from the string, mirror output is collected instead of written. The test
// terminal waits (the hook, then the flush) when a key is wanted and its keys are used up.
void UseTestTerminal(std::string_view keys);
// The test terminal as one of that many lines (80 columns): 24 gives the short view, fewer the
// warning. Nothing of what the terminal showed is known afterwards.
void SetTestTerminalLines(int lines);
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
