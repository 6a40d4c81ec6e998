#pragma once
// torvel --eingang NAME: what a run would take from the replies folder NAME.EIN/ now, printed on
// standard output (UTF-8) in the list's four kinds, every reason of a refused form in words the
// game master can paste into his answer to the player. It runs no turn and touches nothing.

// Gives the exit code: 0 when the list is printed, 1 when the game file cannot be read as a run
// would read it, or a commit that a run must complete first is pending.
int ShowRepliesCommand(const char* name);
