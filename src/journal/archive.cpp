/*
 * Builds the names of turns and of their archive folders without creating anything.
 * NewArchiveFolder takes the first free name of a numbered sequence and ArchivedJournal reads from
 * the last one taken, so both count on a sequence without gaps.
 */
#include "journal/archive.h"

#include <sys/stat.h>

#include <cstdio>

#include "gamefile/file_names.h"
#include "gamefile/file_ops.h"
#include "state/cp437.h"
#include "state/game_state.h"

namespace {

std::string ArchiveOf(const std::string& baseName) {
  return baseName + ".ARCHIV";
}

bool Exists(const std::string& name) {
  struct stat st {};
  // lstat also finds a symbolic link whose target is gone, so such a name counts as taken.
  return lstat(OsName(name).c_str(), &st) == 0;
}

// The folder names of a turn in the order they are taken: name, name.2, name.3, ...
std::string Candidate(const std::string& name, int n) {
  return n == 1 ? name : name + "." + std::to_string(n);
}

}  // namespace

std::string TurnKey() {
  char key[32];
  std::snprintf(key, sizeof(key), "%04d-%d", game.currentYear, game.currentSeason);
  return key;
}

std::string TurnText() {
  return TurnKey() + " (" + cp437::ToUtf8(SeasonNameAt(game.currentSeason)) + " " +
         std::to_string(game.currentYear) + ")";
}

std::string NewArchiveFolder(const std::string& baseName, const std::string& turnKey,
                             const std::string& mark) {
  const std::string name = ArchiveOf(baseName) + "/" + turnKey + (mark.empty() ? "" : "." + mark);
  int n = 1;
  while (Exists(Candidate(name, n))) ++n;
  return Candidate(name, n);
}

std::string ArchivedJournal(const std::string& baseName, const std::string& turnKey) {
  const std::string name = ArchiveOf(baseName) + "/" + turnKey;
  // With 1901-1 and 1901-1.2 present, n ends at 2. With neither, it stays 1 and the file check
  // below returns the empty string.
  int n = 1;
  while (Exists(Candidate(name, n + 1))) ++n;
  const std::string journal = Candidate(name, n) + "/" + BaseNameOf(baseName) + ".PRO";
  if (!FileExists(journal)) return {};
  TextFileIn file;
  OpenForReading(file, journal);
  return file.content;
}
