#include "web/web_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The bytes of a plain file, or none when it is missing, is something else or cannot be read.
std::optional<std::string> FileBytes(const std::string& name) {
  const int fd = open(OsName(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes;
  struct stat st {};
  std::string content;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadRest(fd, content) == 0) {
    bytes = std::move(content);
  }
  close(fd);
  return bytes;
}

}  // namespace

std::string TurnPagePath(const TurnRecord& turn) {
  return "zuege/" + TurnKeyOf(turn) + ".htm";
}

std::vector<WebFile> WebFilesOfTurn(std::vector<TurnRecord> history, const TurnRecord& turn,
                                    std::string turnPage) {
  std::vector<WebFile> files;
  AddAssets(files);
  files.push_back({TurnPagePath(turn), std::move(turnPage)});
  PutTurn(history, turn);
  AddHistoryAndIndex(files, history);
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

bool ReadFolderHistory(const std::string& folder, std::vector<TurnRecord>& history, int& badLine) {
  history.clear();
  badLine = 0;
  const std::optional<std::string> text = FileBytes(folder + "/" + std::string(kHistoryFileName));
  return text && ParseHistory(*text, history, badLine);
}

std::vector<WebFile> ChangedWebFiles(const std::string& folder, std::vector<WebFile> files) {
  std::vector<WebFile> changed;
  for (WebFile& file : files) {
    const std::optional<std::string> old = FileBytes(folder + "/" + file.path);
    if (!old || *old != file.bytes) changed.push_back(std::move(file));
  }
  return changed;
}
