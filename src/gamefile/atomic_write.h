#pragma once
// Saving a turn as a whole. Every output file of the run is prepared in memory while the run goes
// on; when the turn is saved, each is written completely to a temporary file beside the file it
// replaces and synced, and only when all of them are on disk, and the game file still holds
// what the run read, are they renamed into place: first the commit record that lists them, then
// the reports, NAME.OLD, NAME.DAT and the turn's folder in the archive. A run that fails or is
// killed before the record is in place leaves every old file as it was; one that stops after it
// leaves the record, and the next run completes the renames (pending_commit.h).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The order in which prepared files are put in place; files of one kind keep their order.
enum class CommitPlace { kReport, kBackup, kGameFile };

// Prepares bytes as the new content of the file `name` (code page 437, as the run names it).
void StageReplacement(const std::string& name, std::string bytes,
                      CommitPlace place = CommitPlace::kReport);

// A file for a folder: its name in the folder and its bytes.
using FolderFile = std::pair<std::string, std::string>;

// The turn's folder (code page 437, such as "BSP.ARCHIV/1901-1"): it is filed with copies of
// every prepared file (NAME.OLD as the game file that was read, byte for byte) and the extra
// files, written and synced under a temporary name before the first file is put in place, and
// renamed into place right after the game file. Its parent folder is made when it is missing.
void StageArchiveFolder(const std::string& folder, std::vector<FolderFile> extraFiles);

// The game file as the run read it: the commit checks that it still holds exactly these bytes,
// and a second reading that finds other bytes stops the run.
void GuardGameFile(const std::string& name, std::string bytes);

// Writes, syncs and puts in place every prepared file. Before the first file is renamed into place
// a commit record (commit_record.h) lists them beside the game file, and from then on the turn is
// saved: a run that stops then, by a kill or a power failure, leaves the record, and the next run
// completes the renames. A failure before the record leaves every file as it was, removes the
// temporary files and stops the run with a message that names the file and the cause and says
// that the turn was not saved. A rename that fails after it, or a directory that cannot be
// synced, ends the run with its own exit code: the turn is saved, but not every file is in place
// yet (the next run completes it), or it may not survive a power failure.
void CommitStagedFiles();

// Forgets every prepared file and the guarded game file (program start, tests).
void ResetTurnCommit();

// Replaces a file at once through a temporary file; `durable` syncs it and its folder, so that
// it survives a power failure. A failure stops the run, the old file as it was.
void ReplaceFileNow(const std::string& name, std::string_view bytes, bool durable);

// Files a new folder with the files at once, written and synced under a temporary name and
// renamed into place. A failure stops the run, nothing of the folder left.
void PutFolderNow(const std::string& folder, const std::vector<FolderFile>& files);
