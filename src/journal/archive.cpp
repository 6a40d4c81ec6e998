/*
 * Names and looks up the folders below baseName.ARCHIV, but creates none of them: NewArchiveFolder
 * gives the first free name and LatestArchivedTurn reads the last taken one. Both walk the
 * numbering of Candidate upwards until a name is free, so they depend on numbers without gaps. The
 * turn itself comes from the global game state at the moment of the call.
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
  // lstat does not follow links, so a link that leads nowhere still counts as a taken name.
  struct stat st {};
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
  // With 1901-1 and 1901-1.2 present this stops at n = 3 and gives 1901-1.3.
  int n = 1;
  while (Exists(Candidate(name, n))) ++n;
  return Candidate(name, n);
}

bool IsTurnKey(const std::string& key) {
  // The search skips the first character, so the sign of a negative year is not taken for the
  // separator: "-005-1" splits into "-005" and "1".
  const auto dash = key.find('-', 1);
  if (dash == std::string::npos) return false;
  const auto digits = [](const std::string& text) {
    return !text.empty() && text.size() <= 10 &&
           text.find_first_not_of("0123456789") == std::string::npos;
  };
  const std::string year = key.substr(0, dash);
  const bool signedYear = year[0] == '+' || year[0] == '-';
  return digits(signedYear ? year.substr(1) : year) && digits(key.substr(dash + 1));
}

ArchivedTurn LatestArchivedTurn(const std::string& baseName, const std::string& turnKey) {
  ArchivedTurn turn;
  const std::string name = ArchiveOf(baseName) + "/" + turnKey;
  // Looks one number ahead, so n stays 1 both for a single folder and for none; the check after
  // the loop tells the two apart.
  int n = 1;
  while (Exists(Candidate(name, n + 1))) ++n;
  if (!Exists(Candidate(name, n))) return turn;
  turn.folder = Candidate(name, n);
  const std::string base = turn.folder + "/" + BaseNameOf(baseName);
  const auto read = [](const std::string& file) {
    if (!FileExists(file)) return std::string();
    TextFileIn in;
    OpenForReading(in, file);
    return std::move(in.content);
  };
  turn.journal = read(base + ".PRO");
  turn.written = read(base + ".DAT");
  turn.read = read(base + ".OLD");
  return turn;
}

std::string ArchivedJournal(const std::string& baseName, const std::string& turnKey) {
  return LatestArchivedTurn(baseName, turnKey).journal;
}
