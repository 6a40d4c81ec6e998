#pragma once
// The folders of a game as a run looks into them. A folder is listed at most once a run: the
// lookup of the game file's spelling and the clean-up of a killed run's temporary files share
// the listing. While the folders are as the last run left them, neither needs one.
//
// A run that ends with every folder clean (no temporary file of its own left, no commit record
// pending) stamps them: it gives each folder where a run makes temporary files first a
// modification time some seconds in the past, drawn at random, which no later change of a folder
// can give it again, and the same time to the lock file; a run that takes the lock takes the
// stamp away from the lock file at once. While every folder still has the lock file's time,
// nothing was made, removed or renamed there since a run left it clean and no run was killed
// since: no temporary file of a killed run can lie in any folder of the game. The stamp also
// tells whether the game's folder held two game files whose names differ only in case.

#include <string>
#include <vector>

// The names of the entries of dir (as the file system spells them, "." and ".." left out): the
// folder is read once a run, and its names kept; `again` reads it anew.
const std::vector<std::string>& FolderNames(const std::string& dir, bool again = false);

// What a run knows of the game files of the folder where the game file is looked for: whether
// no two of them have names that differ only in upper and lower case.
void NoteGameFilesCaseUnique(bool unique);

// The folders that the stamp covers: those of the game's files (where their links lead), the
// commit record's and NAME.ARCHIV.
std::vector<std::string> StampedFolders(const std::string& baseName);

// Whether every stamped folder of baseName is as the last run left it; with caseUnique, whether
// that run also knew its game files' names to differ in more than case.
bool GameFoldersUnchanged(const std::string& baseName, bool* caseUnique = nullptr);

// Once the run holds the game's lock (lockFd): notes for the clean-up whether the folders are as
// the last run left them, then takes the stamp away, so that a run killed from now on leaves the
// folders to be looked into by the next.
void TakeGameFolders(const std::string& baseName, int lockFd);
// What TakeGameFolders noted.
bool GameFoldersWereUnchanged();

// At the end of a run that leaves the folders clean: stamps them and the lock file (lockFd).
// A folder that cannot be stamped (not the game master's) leaves no stamp: the next run lists.
void StampGameFolders(const std::string& baseName, int lockFd);

// A fresh run: nothing listed, nothing known.
void ForgetGameFolders();
