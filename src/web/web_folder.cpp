/*
 * Builds the files of a game's web folder in memory, as paths and bytes, and finds out which of
 * them differ from a folder on disk; nothing here writes. For a single turn, ReadFolderHistory
 * fills a FolderHistory and WebFilesOfTurn makes the files from it, adding the turn to that same
 * history. WholeWebFolder instead starts from an empty history and puts in turn after turn.
 * ChangedWebFiles can then cut either list down to the files that differ.
 */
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

// The history's file with the turn: continued in place when it can take that and the turn comes
// after every other one or is the last one again (a redo), else written whole.
WebFile HistoryFileOfTurn(const FolderHistory& history, const TurnRecord& turn) {
  // Year first, then season: 1905-2 comes before 1906-1.
  const auto key = [](const TurnRecord& t) { return std::make_pair(t.year, t.season); };
  const std::string_view text = history.text;
  // Without a line end at the close of the text, the added line would run on from the last one.
  if (history.continuable && !text.empty() && text.back() == '\n') {
    std::size_t keep = std::string_view::npos;
    if (history.turns.empty() || key(history.turns.back()) < key(turn)) {
      keep = text.size();
    } else if (key(history.turns.back()) == key(turn)) {
      // The search starts before the final line end: for "a\r\nb\r\n" it begins at index 4, finds
      // the break at 2 and keeps 3 bytes. With a single line it finds nothing, and npos + 1 wraps
      // to 0, so nothing is kept.
      keep = text.rfind('\n', text.size() - 2) + 1;  // the start of the last line
    }
    if (keep != std::string_view::npos) {
      return {std::string(kHistoryFileName), HistoryLine(turn) + "\r\n", true, keep};
    }
  }
  return {std::string(kHistoryFileName), HistoryTextWithTurn(text, turn)};
}

// A plain file that can be opened for reading, or -1.
int OpenPlainFile(const std::string& name, struct stat& st) {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the type check below then
  // turns the FIFO away. The caller closes the descriptor.
  const int fd = open(OsName(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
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

std::vector<WebFile> WebFilesOfTurn(FolderHistory& history, const TurnRecord& turn,
                                    std::string turnPage) {
  std::vector<WebFile> files;
  AddAssets(files);
  files.push_back({TurnPagePath(turn), std::move(turnPage)});
  // Must come before PutTurn: with the turn already in history.turns, a new turn would look like a
  // redo and replace the line of the turn before it.
  files.push_back(HistoryFileOfTurn(history, turn));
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
  std::optional<MappedFile> file =
      MappedFile::Open(OsName(folder + "/" + std::string(kHistoryFileName)));
  if (!file || !ParseHistory(file->Bytes(), history.turns, badLine)) return false;
  history.continuable = file->OwnWritable();
  history.file = std::move(*file);
  // The view is taken from the mapping that the history now owns, since the local one ends with
  // this function.
  history.text = history.file.Bytes();
  return true;
}

std::vector<WebFile> ChangedWebFiles(const std::string& folder, std::vector<WebFile> files) {
  std::vector<WebFile> changed;
  for (WebFile& file : files) {
    if (!SameBytes(folder + "/" + file.path, file.bytes)) changed.push_back(std::move(file));
  }
  return changed;
}
