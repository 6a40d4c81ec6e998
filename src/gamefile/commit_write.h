#pragma once
// The temporary files and folders of a commit's steps: made, written and synced before anything is
// put in place. Every part gives the first failure with the name of what failed; the caller then
// removes every temporary file and stops the run.

#include <string>
#include <string_view>
#include <vector>

#include "gamefile/commit_steps.h"

struct CommitFailure {
  std::string name;
  std::string_view action;
  int err = 0;
};

// Makes the temporary file of every file step and the temporary folder, subfolders and files of
// every folder step; the files stay open. The caller holds the signals that end the run, so that
// no temporary file exists before it is noted for removal.
CommitFailure CreateStepFiles(std::vector<CommitStep>& steps);

// Writes every byte of every temporary file, and takes the room of every continued file's new
// bytes.
CommitFailure WriteStepFiles(std::vector<CommitStep>& steps);

// Starts the write-back of every file (the steps' and `more`), then syncs and closes each, then
// syncs the temporary folders.
CommitFailure SyncStepFiles(std::vector<CommitStep>& steps, std::vector<WrittenFile*> more);

// Closes and removes whatever temporary file or folder of the steps exists (a stop before the
// record).
void RemoveStepTemporaries(std::vector<CommitStep>& steps);

// The temporary files and folders belong to the commit record from now on: no signal and no stop
// of this run may remove them.
void KeepStepTemporaries(std::vector<CommitStep>& steps);

// Closes the file if it is open.
void CloseWritten(WrittenFile& file);
