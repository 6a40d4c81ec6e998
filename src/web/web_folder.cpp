#include "web/web_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "gamefile/file_names.h"
#include "gamefile/file_system.h"
#include "web/index_page.h"
#include "web/web_assets.h"

namespace {

void AddAssets(std::vector<WebFile>& files) {
  for (const WebAsset& asset : WebAssets()) {
    files.push_back({std::string(asset.name), std::string(asset.bytes)});
  }
}

void AddHistoryAndIndex(std::vector<WebFile>& files, const std::vector<TurnRecord>& history) {
  files.push_back({std::string(kHistoryFileName), HistoryText(history)});
  files.push_back({std::string(kIndexFileName), IndexPage(history)});
}

// A plain file that can be opened for reading, or -1.
int OpenPlainFile(const std::string& name, struct stat& st) {
  const int fd = open(OsName(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

// Room kept behind a history's text for the turn's line, so that a turn appends it in place.
constexpr std::size_t kRoomForALine = 16384;

// The bytes of a plain file, or none when it is missing, is something else or cannot be read.
// Read into one buffer of the file's size (and room behind it): the history of a long game is
// large enough for every copy and every page of a growing buffer to count in a turn.
std::optional<std::string> FileBytes(const std::string& name) {
  struct stat st {};
  const int fd = OpenPlainFile(name, st);
  if (fd < 0) return std::nullopt;
  std::string content;
  content.reserve(static_cast<std::size_t>(st.st_size) + kRoomForALine);
  content.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  int err = 0;
  while (done < content.size()) {
    const ssize_t n = read(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : 0;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  content.resize(done);
  if (err == 0 && done == static_cast<std::size_t>(st.st_size)) {
    // A file that grew since it was looked at: the rest as it comes.
    std::string rest;
    err = ReadRest(fd, rest);
    content += rest;
  }
  close(fd);
  if (err != 0) return std::nullopt;
  return content;
}

// The history's text with the turn: a turn after every other one (as a new turn is) appends its
// line in place; any other is put where it belongs.
std::string HistoryWithTurn(FolderHistory& history, const TurnRecord& turn) {
  const bool last = !history.text.empty() && !history.turns.empty() &&
                    std::make_pair(history.turns.back().year, history.turns.back().season) <
                        std::make_pair(turn.year, turn.season);
  if (!last) return HistoryTextWithTurn(history.text, turn);
  history.text += HistoryLine(turn);
  history.text += "\r\n";
  return std::move(history.text);
}

bool SameBytes(const std::string& name, std::string_view bytes) {
  struct stat st {};
  const int fd = OpenPlainFile(name, st);
  if (fd < 0) return false;
  std::string content;
  const bool same = static_cast<std::size_t>(st.st_size) == bytes.size() &&
                    ReadRest(fd, content) == 0 && content == bytes;
  close(fd);
  return same;
}

}  // namespace

std::string TurnPagePath(const TurnRecord& turn) {
  return "zuege/" + TurnKeyOf(turn) + ".htm";
}

std::vector<WebFile> WebFilesOfTurn(FolderHistory history, const TurnRecord& turn,
                                    std::string turnPage) {
  std::vector<WebFile> files;
  AddAssets(files);
  files.push_back({TurnPagePath(turn), std::move(turnPage)});
  files.push_back({std::string(kHistoryFileName), HistoryWithTurn(history, turn)});
  PutTurn(history.turns, turn);
  files.push_back({std::string(kIndexFileName), IndexPage(history.turns)});
  return files;
}

std::vector<WebFile> WholeWebFolder(const std::vector<TurnWithPage>& turns) {
  std::vector<WebFile> files;
  AddAssets(files);
  std::vector<TurnRecord> history;
  for (const TurnWithPage& turn : turns) {
    files.push_back({TurnPagePath(turn.record), turn.page});
    PutTurn(history, turn.record);
  }
  AddHistoryAndIndex(files, history);
  return files;
}

bool ReadFolderHistory(const std::string& folder, FolderHistory& history, int& badLine) {
  history = FolderHistory();
  badLine = 0;
  std::optional<std::string> text = FileBytes(folder + "/" + std::string(kHistoryFileName));
  if (!text || !ParseHistory(*text, history.turns, badLine)) return false;
  history.text = std::move(*text);
  return true;
}

std::vector<WebFile> ChangedWebFiles(const std::string& folder, std::vector<WebFile> files) {
  std::vector<WebFile> changed;
  for (WebFile& file : files) {
    if (!SameBytes(folder + "/" + file.path, file.bytes)) changed.push_back(std::move(file));
  }
  return changed;
}
