#include "web/archive_turns.h"

#include <dirent.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <utility>

#include "gamefile/file_names.h"
#include "gamefile/file_ops.h"
#include "gamefile/game_file.h"
#include "market/market_update.h"
#include "market/valuation.h"
#include "state/cp437.h"
#include "state/run_end.h"

namespace {

// The digits at the front of text as a number in [low, high], moving past them.
template <typename Int>
bool TakeNumber(std::string_view& text, Int low, Int high, Int& value) {
  int64_t v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (error != std::errc() || end == text.data() || v < low || v > high) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  value = static_cast<Int>(v);
  return true;
}

// The game state as it was before the archive's game files were read into it.
class KeptGameState {
 public:
  KeptGameState() : saved_(std::make_unique<GameState>(game)) {}
  ~KeptGameState() { game = *saved_; }
  KeptGameState(const KeptGameState&) = delete;
  KeptGameState& operator=(const KeptGameState&) = delete;

 private:
  std::unique_ptr<GameState> saved_;
};

void RequireFile(const std::string& name) {
  if (!FileExists(name)) ErrorStop(" Fehler: Im Archiv fehlt die Datei " + name + ".");
}

std::string NeededFile(const std::string& name) {
  RequireFile(name);
  TextFileIn file;
  OpenForReading(file, name);
  return std::move(file.content);
}

// The record of the turn whose game file, written after it, is in the game state: the values
// after the turn are those of the valuation that the reports showed, made again from it. The end
// of the turn changed only what no valuation counts, the rates and holdings of countries
// without centres, and advanced the season.
TurnRecord RecordAfterTurn(const ArchiveFolderName& turn, bool gameOver) {
  game.gameOver = gameOver;
  game.currentYear = turn.year;
  game.currentSeason = turn.season;
  ComputeCostPerSP();
  RankByMoney(true);
  RankBySp(true);
  return TurnRecordOfGame();
}

}  // namespace

std::optional<ArchiveFolderName> TurnFolderName(std::string_view name) {
  ArchiveFolderName folder;
  bool negative = false;
  if (!name.empty() && name.front() == '-') {
    negative = true;
    name.remove_prefix(1);
  }
  int16_t year = 0;
  if (!TakeNumber<int16_t>(name, 0, 32767, year) || name.empty() || name.front() != '-') {
    return std::nullopt;
  }
  folder.year = static_cast<int16_t>(negative ? -year : year);
  name.remove_prefix(1);
  if (!TakeNumber<int16_t>(name, 1, kMaxSeasons, folder.season)) return std::nullopt;
  if (!name.empty()) {
    if (name.front() != '.') return std::nullopt;
    name.remove_prefix(1);
    if (!TakeNumber<int>(name, 2, 1000000, folder.redo) || !name.empty()) return std::nullopt;
  }
  return folder;
}

std::vector<TurnWithPage> ArchivedTurns(const std::string& baseName) {
  const std::string archive = baseName + ".ARCHIV";
  // The latest folder of every turn, in the order of the game.
  std::map<std::pair<int16_t, int16_t>, std::pair<int, std::string>> latest;
  if (DIR* dir = opendir(OsName(archive).c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      const std::optional<ArchiveFolderName> turn = TurnFolderName(name);
      if (!turn) continue;
      auto& [redo, folder] = latest[{turn->year, turn->season}];
      if (turn->redo > redo) {
        redo = turn->redo;
        folder = name;
      }
    }
    closedir(dir);
  }
  const KeptGameState kept;
  const std::string files = BaseNameOf(baseName);
  std::vector<TurnWithPage> turns;
  for (const auto& [key, found] : latest) {
    std::string stem = archive;
    stem += '/';
    stem += found.second;
    stem += '/';
    stem += files;
    const std::string tab = NeededFile(stem + ".TAB");
    std::string page = NeededFile(stem + ".HTM");
    const std::string gameFile = stem + ".DAT";
    RequireFile(gameFile);
    ReadGameFileQuietly(gameFile);
    // The title line of the SP table, which no line of a player can be: those hold tabs.
    const bool gameOver = tab.find("\r\nEndgültige SP-Tabelle:\r\n"_cp) != std::string::npos;
    const ArchiveFolderName turn{key.first, key.second, found.first};
    turns.push_back({RecordAfterTurn(turn, gameOver), std::move(page)});
  }
  return turns;
}
