#pragma once
// A commit record that a run left when it was killed, or the power failed, while it put its turn
// in place (commit_record.h): the turn is saved, but not every file of it is in place yet.

#include <string>

// With the game's lock held, before anything else of the game is looked at: a commit record
// beside the game file is completed, its renames done in its order, when every file it lists is
// whole (under its temporary name or in its place) and the game file is the one it replaces or
// the new one; one line on the screen says so, and the run goes on. Otherwise the run stops with
// a message that names the files, and everything is left as it is.
void CompletePendingCommit(const std::string& baseName);

// For an option that only reads the game of baseName: while a commit record lies beside the game
// file, the run stops (exit 1) with a message that says that a run of torvel completes it.
void StopWhileCommitPending(const std::string& baseName);
