#pragma once
// The last steps of a commit, shared by the commit of a run's own turn and by the completion of
// one that a killed run left: the renames that a commit record lists, the syncs of their folders
// and the record's removal.

#include <cstddef>
#include <string>
#include <vector>

#include "gamefile/commit_record.h"

// Puts in place, in the record's order, every entry that is not marked done; syncs each folder of
// the entries and of the record once; then removes the record at recordPath. The caller holds the
// signals that end the run until this returns or throws, so that none of it is cut short. The
// rename of the entry savesTurnAt (npos for none) marks the run's turn as saved.
//
// A rename that fails leaves the record and every entry not yet in place for the next run, and
// ends the run with kExitSavedNotSynced and a message that names them. A folder that cannot be
// synced ends it with the same code (the turn is in place, but may not survive a power failure),
// or as an error stop when no turn was saved.
void PutRecordedInPlace(const CommitRecord& record, const std::vector<bool>& done,
                        const std::string& recordPath, std::size_t savesTurnAt);
