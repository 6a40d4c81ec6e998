#pragma once
// The program's own terminal: standard input and output behind the seam of terminal_io.h. A run
// on a terminal puts it in raw mode; the signals that end the run (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) give it back at once, with the way out of the program's screen, before the run ends
// with them; Ctrl-Z gives it back until the shell continues the program. A change of size or a
// resume also wakes a wait for a key.

#include "console/terminal_io.h"

// Leaves the program's screen: colours, scroll region and autowrap as the terminal had them,
// the cursor shown, the normal screen back.
inline constexpr char kLeaveSequence[] = "\x1b[0m\x1b[r\x1b[?7h\x1b[?25h\x1b[?1049l";

// Raw mode on a terminal, the signal handlers, the wake-up of the wait; the input read anew.
TerminalIo& StartTty();
// The terminal's own mode back (the leave sequence is the caller's to write first).
void StopTty();

// Standard input and output, also before StartTty (then nothing is known to be a terminal).
TerminalIo& ProgramTty();
