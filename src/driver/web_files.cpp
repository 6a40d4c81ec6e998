#include "driver/web_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "gamefile/atomic_write.h"
#include "gamefile/file_errors.h"
#include "gamefile/file_names.h"
#include "gamefile/turn_files.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"
#include "web/archive_turns.h"
#include "web/web_assets.h"
#include "web/web_folder.h"

namespace {

constexpr std::string_view kTurnPages = "zuege";

[[noreturn]] void NoFolder(const std::string& name, bool link, std::string_view consequence) {
  ErrorStop(" Fehler: Der Ordner " + name +
            std::string(link ? " kann nicht benutzt werden (der Verweis führt zu keinem "
                               "Verzeichnis)."_cp
                             : " kann nicht benutzt werden (eine Datei trägt diesen Namen)."_cp) +
            std::string(consequence));
}

// A file of the folder that the commit would replace: a plain file, a link to one, or nothing
// yet. Gives where it leads when it is a link.
std::optional<std::string> CheckFileOfFolder(const std::string& name,
                                             std::string_view consequence) {
  const std::string path = OsName(name);
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return std::nullopt;
  const bool link = S_ISLNK(st.st_mode);
  if (link && stat(path.c_str(), &st) != 0) return LinkTarget(path);  // made where it leads
  if (S_ISREG(st.st_mode)) return link ? std::optional(LinkTarget(path)) : std::nullopt;
  if (S_ISDIR(st.st_mode)) FileErrorStop(name, "kann nicht ersetzt werden", EISDIR, consequence);
  ErrorStop(" Fehler: Die Datei " + name + " kann nicht ersetzt werden" +
            std::string(link ? " (der Verweis führt zu keiner gewöhnlichen Datei)."_cp
                             : " (ist keine gewöhnliche Datei)."_cp) +
            std::string(consequence));
}

// A link of the folder that leads to a file of the turn would have the page overwrite the game,
// or the game the page.
void CheckNotAFileOfTheTurn(const std::string& baseName,
                            const std::vector<std::pair<std::string, std::string>>& links,
                            std::string_view consequence) {
  if (links.empty()) return;
  std::vector<std::pair<std::string, std::string>> turn;
  for (const char* ext : {".AUS", ".TAB", ".HTM", ".OLD", ".DAT", ".PRO"}) {
    turn.emplace_back(baseName + ext, LinkTarget(OsName(baseName + ext)));
  }
  turn.emplace_back(baseName + ".LCK", LockFilePath(baseName));
  for (const auto& [name, target] : links) {
    const auto place = PlaceOf(target);
    if (!place) continue;
    for (const auto& [turnName, turnTarget] : turn) {
      if (PlaceOf(turnTarget) != place) continue;
      std::string message = " Fehler: Die Dateien " + turnName;
      message += " und " + name + " sind dieselbe Datei.";
      message += consequence;
      ErrorStop(std::move(message));
    }
  }
}

// The turn's page as its NAME.HTM holds it, staged a moment ago.
std::string StagedPage() {
  const std::string name = game.gameFileName + ".HTM";
  for (const StagedFile& file : StagedFiles()) {
    if (file.kind == StagedKind::kReplacement && file.name == name) return *file.bytes;
  }
  ErrorStop(" Interner Fehler: Die Seite des Zuges fehlt.");
}

// The folder made whole from the archive's turns, this one put in: a folder without its history
// (or with one that cannot be read) gets every page again.
std::vector<WebFile> WholeFolderWithTurn(const TurnRecord& turn, std::string page) {
  std::vector<TurnWithPage> turns = ArchivedTurns(game.gameFileName);
  const auto later = [&turn](const TurnWithPage& t) {
    return std::make_pair(t.record.year, t.record.season) >= std::make_pair(turn.year, turn.season);
  };
  auto at = turns.begin();
  while (at != turns.end() && !later(*at)) ++at;
  if (at != turns.end() && at->record.year == turn.year && at->record.season == turn.season) {
    *at = TurnWithPage{turn, std::move(page)};  // a redo replaces its turn
  } else {
    turns.insert(at, TurnWithPage{turn, std::move(page)});
  }
  return WholeWebFolder(turns);
}

}  // namespace

void CheckWebFolder(const std::string& baseName, std::string_view consequence) {
  const std::string folder = baseName + ".WEB";
  const std::string path = OsName(folder);
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return;  // a game without a web folder
  const bool link = S_ISLNK(st.st_mode);
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) NoFolder(folder, link, consequence);
  std::vector<std::pair<std::string, std::string>> links;
  const auto check = [&](const std::string& name) {
    if (auto target = CheckFileOfFolder(name, consequence)) links.emplace_back(name, *target);
  };
  for (const WebAsset& asset : WebAssets()) check(folder + "/" + std::string(asset.name));
  check(folder + "/" + std::string(kHistoryFileName));
  check(folder + "/" + std::string(kIndexFileName));
  const std::string pages = folder + "/" + std::string(kTurnPages);
  if (lstat(OsName(pages).c_str(), &st) == 0) {
    const bool pagesLink = S_ISLNK(st.st_mode);
    if (stat(OsName(pages).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      NoFolder(pages, pagesLink, consequence);
    }
  }
  CheckNotAFileOfTheTurn(baseName, links, consequence);
}

void StageWebFolderOfTheTurn() {
  const std::string folder = game.gameFileName + ".WEB";
  struct stat st {};
  if (stat(OsName(folder).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  const TurnRecord turn = TurnRecordOfGame();
  std::string page = StagedPage();
  FolderHistory history;
  int badLine = 0;
  std::vector<WebFile> files = ReadFolderHistory(folder, history, badLine)
                                   ? WebFilesOfTurn(history, turn, std::move(page))
                                   : WholeFolderWithTurn(turn, std::move(page));
  for (WebFile& file : files) {
    const std::string name = folder + "/" + file.path;
    if (!file.continues) {
      StageChangedFile(name, std::move(file.bytes));
    } else if (history.text.substr(file.keep) != file.bytes) {  // a redo may change nothing
      StageContinuedFile(name, history.text, file.keep, std::move(file.bytes));
    }
  }
}
