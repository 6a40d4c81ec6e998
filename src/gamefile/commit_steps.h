#pragma once
// The steps of a turn's commit as its parts share them: what is staged becomes a list of steps,
// each put in place after the commit record by one rename, or a continued file by one write into
// it (commit_plan.cpp checks and orders them, commit_write.cpp writes and syncs their temporary
// files, turn_commit.cpp records them and puts them in place).

#include <sys/types.h>

#include <string>
#include <vector>

#include "gamefile/atomic_write.h"

enum class StepKind {
  kFile,        // a temporary file renamed over (or to) its target
  kFolder,      // a temporary folder renamed to its target, which is not there
  kMove,        // a file moved from its place into the turn's folder
  kMoveFolder,  // the folder that a new one replaces, moved into the turn's folder
  kContinue     // a file whose first bytes stay, the rest written into it after the record
};

// A file written for a step: under a temporary name beside its target, or in a temporary folder.
struct WrittenFile {
  std::string name;        // as messages name it
  std::vector<char> path;  // its path, NUL-terminated
  SharedBytes bytes;
  mode_t mode = 0;
  int fd = -1;  // open from its creation until it is synced
};

struct CommitStep {
  StepKind kind = StepKind::kFile;
  std::string name;    // as messages name it (code page 437)
  std::string target;  // the path it is put at: where the name's links lead
  // A file: its bytes and mode; a folder: its files (paths in it) and the folders they lie in.
  WrittenFile file;
  std::vector<FolderFile> files;
  std::vector<std::string> subfolders;
  bool turnFolder = false;  // the folder that moved files and folders are filed in
  // A move: where it comes from, what it is filed as in the turn's folder, what it held.
  std::string from;
  std::string filedAs;
  std::string asRead;
  bool savesTurn = false;  // its rename puts the new game file in place
  // A continued file: how many of its bytes stay, and their check value (file.bytes follow them).
  std::size_t keep = 0;
  std::string keptCheck;
  // The temporary folder while it is written, and the files written in it.
  std::vector<char> temp;
  bool tempExists = false;
  bool madeParent = false;
  std::vector<WrittenFile> written;
};

// The staged files and folders in the order they are put in place, each checked: every target
// can take what is put there, no two of them are one file, and nothing is left that has nothing
// to do (a file whose bytes are there already, a file made once that exists, a moved file that
// changed since it was read). A check that fails stops the run before anything is written.
std::vector<CommitStep> PlanCommit();

// Forgets what is staged.
void ForgetStaged();

// Forgets what this run put in place at once (atomic_write.cpp).
void ForgetNowWrites();
