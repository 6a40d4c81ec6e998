#include "journal/replay_question.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "journal/journal_messages.h"
#include "state/cp437.h"
#include "state/game_state.h"

namespace {

// Where an answer stands in the run, as far as its label tells.
enum class Stage { kNone, kPlayerScreen, kPlayerConfirmed, kCentres, kCentresConfirmed };

struct Place {
  Stage stage = Stage::kNone;
  int player = 0;
  std::string pseudonym;  // UTF-8
};

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// "Spieler 3 (Cora): Alles okay", "Spieler 3 (Cora): Zug liegt vor", "Spieler 3 (Cora), Land 1
// (Frankreich)"; the pseudonym may hold anything, so the label is taken apart from both ends.
// A player's number beyond the table is no player's: the replay refuses that line.
Place PlayerPlace(std::string_view label) {
  constexpr std::string_view kPrefix = "Spieler ";
  if (label.substr(0, kPrefix.size()) != kPrefix) return {};
  const auto open = label.find(" (", kPrefix.size());
  if (open == std::string_view::npos) return {};
  int player = 0;
  const std::string_view number = label.substr(kPrefix.size(), open - kPrefix.size());
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), player);
  if (error != std::errc() || end != number.data() + number.size() || player < 1 ||
      player > kMaxPlayers) {
    return {};
  }
  Stage stage = Stage::kPlayerScreen;
  std::size_t close = std::string_view::npos;
  if (EndsWith(label, "): Alles okay")) {
    stage = Stage::kPlayerConfirmed;
    close = label.size() - std::string_view("): Alles okay").size();
  } else if (EndsWith(label, "): Zug liegt vor")) {
    close = label.size() - std::string_view("): Zug liegt vor").size();
  } else {
    close = label.rfind("), Land ");
  }
  if (close == std::string_view::npos || close < open + 2) return {};
  return {stage, player, std::string(label.substr(open + 2, close - open - 2))};
}

Place PlaceOf(const std::string& label) {
  if (label == "Zentren: Alle Angaben in Ordnung") return {Stage::kCentresConfirmed, 0, {}};
  if (label.rfind("Zentren von ", 0) == 0) return {Stage::kCentres, 0, {}};
  return PlayerPlace(label);
}

// Cut as on the order screen, so that the question and its answer prompt fit one line.
std::string Named(const Place& place) {
  return "Spieler " + std::to_string(place.player) + " (" + Shown(place.pseudonym).substr(0, 14) +
         ")";
}

}  // namespace

std::string ReplayQuestion(const std::string& journalName, const JournalFile& recorded) {
  std::string question = " " + journalName + ": ";
  if (recorded.finished) return question + "Auswertung mit diesen Antworten wiederholen?";
  Place last;
  for (const RecordedLine& line : recorded.answers) {
    const Place place = PlaceOf(line.label);
    if (place.stage != Stage::kNone) last = place;
  }
  switch (last.stage) {
    case Stage::kNone:
      return question + "begonnene Auswertung fortsetzen?";
    case Stage::kPlayerScreen:
      return question + "Auswertung bei " + Named(last) + " fortsetzen?";
    case Stage::kPlayerConfirmed:
      return question + "Auswertung nach " + Named(last) + " fortsetzen?";
    case Stage::kCentres:
      return question + "Auswertung bei den Zentren fortsetzen?";
    case Stage::kCentresConfirmed:
      return question + "Auswertung nach den Zentren fortsetzen?";
  }
  return question;
}

std::string RedoQuestion(const std::string& journalName, const std::string& turnKey) {
  return " " + journalName + std::string(" wurde geändert: Zug "_cp) + turnKey +
         " mit diesen Antworten wiederholen?";
}
