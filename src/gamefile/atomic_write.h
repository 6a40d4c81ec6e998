#pragma once
// Saving a turn as a whole. Every output file of the run is prepared in memory while the run goes
// on; when the turn is saved, each is written completely to a temporary file beside the file it
// replaces and synced, and only when all of them are on disk, and the game file still holds
// what the run read, are they renamed into place: the reports, then NAME.OLD, then NAME.DAT. A
// run that fails or is killed before that leaves every old file as it was.

#include <string>
#include <string_view>

// The order in which prepared files are put in place; files of one kind keep their order.
enum class CommitPlace { kReport, kBackup, kGameFile };

// Prepares bytes as the new content of the file `name` (code page 437, as the run names it).
void StageReplacement(const std::string& name, std::string bytes,
                      CommitPlace place = CommitPlace::kReport);

// The game file as the run read it: the commit checks that it still holds exactly these bytes,
// and a second reading that finds other bytes stops the run.
void GuardGameFile(const std::string& name, std::string bytes);

// Writes, syncs and puts in place every prepared file. A failure before the first rename leaves
// every file as it was, removes the temporary files and stops the run with a message that names
// the file and the cause and says that the turn was not saved. A directory that cannot be synced
// after the game file is in place ends the run with its own exit code: the turn is saved, but
// may not survive a power failure.
void CommitStagedFiles();

// True once the new game file is in place (also safe to read from a signal handler).
bool TurnSaved();

// Forgets every prepared file and the guarded game file (program start, tests).
void ResetTurnCommit();

// Removes the temporary files that a killed run may have left beside the files of baseName
// (NAME.DAT, .OLD, .AUS, .TAB, .HTM, also where a link leads). Only files named exactly as this
// program names its temporary files are touched. Only safe while the run holds the game's lock.
void RemoveLeftoverTemporaryFiles(const std::string& baseName);

// The temporary file's name template for a file: ".NAME.torvel-XXXXXX" beside it.
std::string TemporaryNameTemplate(const std::string& path);
