#pragma once
// The program's command line. Without arguments the program runs its evaluation, and so it does
// with `--protokoll`, which takes the answers of the game's journal without asking; `--help`
// and `--version` answer and end; anything else is a usage error that touches nothing.

// Handles the arguments. Gives the exit code when the program ends here, or -1 when it runs.
int HandleCommandLine(int argc, char** argv);

inline constexpr int kExitUsage = 64;
