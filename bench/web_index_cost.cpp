// What index.html costs a turn of a game with its web folder: the history parsed, the page drawn
// and written beside it and synced, as the commit writes it. The long game's figure sets it
// aside, since the page shows every turn and grows with the game. A process does it once, as a
// turn does, so that its memory costs what it costs a turn; with --read it only reads the
// history, as the turn does for its own line, and the difference of the two is the page's.
//
// usage: torvel_web_index_cost [--read] FOLDER

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "web/history.h"
#include "web/index_page.h"
#include "web/web_folder.h"

namespace {

bool ReadAll(const std::string& path, std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return true;
}

bool WriteSynced(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok =
      write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && fsync(fd) == 0;
  close(fd);
  unlink(path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const bool readOnly = argc == 3 && std::string(argv[1]) == "--read";
  if (argc != 2 && !readOnly) {
    std::fputs("usage: torvel_web_index_cost [--read] FOLDER\n", stderr);
    return 64;
  }
  const std::string folder = argv[argc - 1];
  std::string text;
  if (!ReadAll(folder + "/" + std::string(kHistoryFileName), text)) {
    std::fprintf(stderr, "torvel_web_index_cost: no history in %s\n", folder.c_str());
    return 1;
  }
  if (readOnly) return 0;
  std::vector<TurnRecord> history;
  int badLine = 0;
  if (!ParseHistory(text, history, badLine)) {
    std::fprintf(stderr, "torvel_web_index_cost: line %d of the history\n", badLine);
    return 1;
  }
  return WriteSynced(folder + "/.index-cost.html", IndexPage(history)) ? 0 : 1;
}
