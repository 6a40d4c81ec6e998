// Counts the bytes that the dialogues send to the terminal, in-process through the test
// terminal's mirror: one echoed digit, one whole order screen, one whole player dialogue.
//
// usage: torvel_terminal_bytes   (prints one figure per line, "name: value")

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_game.h"
#include "console/centre_count_entry.h"
#include "console/console.h"
#include "console/order_line_editor.h"
#include "console/test_terminal.h"
#include "gamefile/game_file.h"
#include "market/market_update.h"
#include "market/valuation.h"
#include "orders/order_dialogue.h"
#include "state/game_state.h"
#include "state/run_end.h"

namespace {

void FreshConsole(const std::string& keys) {
  UseTestTerminal(keys);
  InitializeConsole();
}

// Bytes written while the order line editor takes `keys` at column 72 of line 11 (the keys
// run out before the line is finished).
std::size_t OrderFieldBytes(const std::string& keys) {
  ResetGameState();
  FreshConsole(keys);
  GotoXY(72, 11);
  TakeMirrorOutput();
  int32_t order = 0;
  try {
    EditOrderLine(order, -500, 1000000);
  } catch (const RunEnd&) {
  }
  return TakeMirrorOutput().size();
}

// The same for the centre count entry at column 40 of line 7, with no total enforced.
std::size_t CentreFieldBytes(const std::string& keys) {
  ResetGameState();
  FreshConsole(keys);
  GotoXY(40, 7);
  TakeMirrorOutput();
  int32_t count = 0;
  try {
    EnterCentreCount(count);
  } catch (const RunEnd&) {
  }
  return TakeMirrorOutput().size();
}

// Bytes of player 1's order dialogue, from its ClearScreen until the keys run out.
std::size_t DialogueBytes(const std::string& keys) {
  TakeMirrorOutput();
  AddTestKeys(keys);
  try {
    RunPlayerOrderDialogue(1);
  } catch (const RunEnd&) {
  }
  return TakeMirrorOutput().size();
}

// The standings before the turn, as the run has them when the first dialogue starts.
void PrepareTurn() {
  ComputeCostPerSP();
  RankByMoney(false);
  RankBySp(false);
}

// Reads the sample game from a scratch copy, as a run does.
void ReadSampleGame() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "torvel-bytes";
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(TORVEL_SAMPLE_GAME, dir / "BEISPIEL.DAT",
                             std::filesystem::copy_options::overwrite_existing);
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  ResetGameState();
  InitializeGameFile();
  FreshConsole("\r");
  ReadGameFile("BEISPIEL");
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}

void Print(const char* name, double value) {
  std::printf("%s: %.1f\n", name, value);
}

}  // namespace

int main() {
  // One echoed digit: the difference between lines that differ by that digit alone.
  Print("order field, first key (sign, digit, colours)",
        static_cast<double>(OrderFieldBytes("1") - OrderFieldBytes("")));
  Print("order field, one further echoed digit",
        static_cast<double>(OrderFieldBytes("12") - OrderFieldBytes("1")));
  Print("order field, average of 6 further digits",
        static_cast<double>(OrderFieldBytes("1000000") - OrderFieldBytes("1")) / 6.0);
  Print("order field, Backspace",
        static_cast<double>(OrderFieldBytes("12\x08") - OrderFieldBytes("12")));
  Print("order field, whole line typed 2, 5, Enter (3 keys)",
        static_cast<double>(OrderFieldBytes("25\r")));
  Print("centre field, one further echoed digit",
        static_cast<double>(CentreFieldBytes("12") - CentreFieldBytes("1")));

  // The sample game (7 countries): player 1's screen from ClearScreen to the last field, with
  // every order typed; then the whole dialogue with the cash check and the confirmation.
  ReadSampleGame();
  PrepareTurn();
  const std::string sampleOrders = "j+25\r+40\r-50\r0\r+100\r+10\r-20";
  const std::size_t screen = DialogueBytes(sampleOrders);
  Print("sample game, order screen from ClearScreen to the last field",
        static_cast<double>(screen));
  ReadSampleGame();
  PrepareTurn();
  const std::string wholeDialogue = sampleOrders + "\rj";
  const std::size_t dialogue = DialogueBytes(wholeDialogue);
  Print("sample game, whole dialogue of one player", static_cast<double>(dialogue));
  Print("sample game, bytes per key of that dialogue",
        static_cast<double>(dialogue) / static_cast<double>(wholeDialogue.size()));

  // The benchmark game (20 countries, two pages of rows): player 1 with every order typed.
  FreshConsole({});
  SetUpBenchGame();
  PrepareTurn();
  std::string benchOrders = "j";
  for (int c = 1; c <= kBenchCountries; ++c) {
    char order[16];
    std::snprintf(order, sizeof order, "%+d%s", BenchOrder(1, c), c < kBenchCountries ? "\r" : "");
    benchOrders += order;
  }
  Print("20 countries, order screens from ClearScreen to the last field",
        static_cast<double>(DialogueBytes(benchOrders)));
  FreshConsole({});
  SetUpBenchGame();
  PrepareTurn();
  const std::string benchDialogue = benchOrders + "\rj";
  const std::size_t benchBytes = DialogueBytes(benchDialogue);
  Print("20 countries, whole dialogue of one player", static_cast<double>(benchBytes));
  Print("20 countries, bytes per key of that dialogue",
        static_cast<double>(benchBytes) / static_cast<double>(benchDialogue.size()));
  return 0;
}
