// What index.html costs a turn of a game with its web folder: the history parsed, the page drawn,
// its check value taken and the page written, synced and put in place of the folder's, as the
// commit writes it. It changes the folder: give it a copy. The
// long game's figure sets it aside, since the page shows every turn and grows with the game. A
// process does it once, as a turn does, so that its memory costs what it costs a turn; with
// --read it only reads the history as the turn reads it, and the difference of the two is the
// page's: the reading itself stays in the turn's figure.
//
// usage: torvel_web_index_cost [--read] FOLDER

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "gamefile/content_check.h"
#include "gamefile/file_system.h"
#include "web/history.h"
#include "web/index_page.h"
#include "web/web_folder.h"

namespace {

// Written under a temporary name, synced and renamed over the folder's index.html, as the commit
// replaces it: the old page's memory is given back as in a turn.
bool ReplaceSynced(const std::string& folder, const std::string& bytes) {
  const std::string temp = folder + "/.index-cost.html";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok =
      write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && fsync(fd) == 0;
  close(fd);
  if (!ok) unlink(temp.c_str());
  return ok && rename(temp.c_str(), (folder + "/" + std::string(kIndexFileName)).c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool readOnly = argc == 3 && std::string(argv[1]) == "--read";
  if (argc != 2 && !readOnly) {
    std::fputs("usage: torvel_web_index_cost [--read] FOLDER\n", stderr);
    return 64;
  }
  const std::string folder = argv[argc - 1];
  // Read as the turn reads it.
  if (readOnly) return MappedFile::Open(folder + "/" + std::string(kHistoryFileName)) ? 0 : 1;
  FolderHistory history;
  int badLine = 0;
  if (!ReadFolderHistory(folder, history, badLine)) {
    std::fprintf(stderr, "torvel_web_index_cost: no history in %s (line %d)\n", folder.c_str(),
                 badLine);
    return 1;
  }
  const std::string page = IndexPage(history.turns);
  // The commit takes the check value of every file it writes, for its record.
  if (ContentCheck(page).empty()) return 1;
  return ReplaceSynced(folder, page) ? 0 : 1;
}
