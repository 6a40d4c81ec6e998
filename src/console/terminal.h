#pragma once
// The terminal behind the window model: the mirror's bytes go out, and the bytes of the keys come
// in, through the seam of terminal_io.h. A run on a terminal enters an alternate screen with
// autowrap off and a scroll region of lines 1 to 25; the model does every wrap and scroll
// itself, so a larger terminal shows the same 80x25 picture in its top-left corner. A terminal
// of 24 lines shows the short view of short_view.h; a smaller one a warning, and a key typed
// while it stands is dropped with the bell. A change of size or a resume draws the window anew.
//
// The mirror's bytes are written when the program is about to wait for a key and none is
// waiting (and when the terminal is given back), so keys typed ahead and key scripts cost a
// handful of writes; whenever the program waits, the terminal shows the model. The input source
// (input_source.h) is told of the wait first, so that what it holds back goes out under the
// same rule.

#include "console/terminal_io.h"

// Writes what the mirror has buffered, with the cursor moved to the model's cursor.
void FlushTerminal();

// The real program: standard input and output (tty.h).
void StartTerminal();
// Gives the terminal back as it was. Safe to call more than once.
void StopTerminal();

// What stands behind the terminal from now on (a test's); the input is read anew.
void UseTerminalIo(TerminalIo& io);

// One byte of input, or kNoByte at the end of input, or kTimedOut when a wait of timeoutMs
// (0 or more) passed without one. timeoutMs < 0 waits as long as it takes.
inline constexpr int kNoByte = -1;
inline constexpr int kTimedOut = -2;
int NextInputByte(int timeoutMs);
// True when standard input is a terminal (key sequences then need a short wait).
bool InputIsTerminal();
