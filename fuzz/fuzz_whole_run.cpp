// Whole runs in-process: a game file and the keys of a turn, both mutated. A run either finishes
// and leaves the five files of a turn, of which the new game file reads back to the state the
// run ended with, or it stops with exit code 1 or 2 and leaves the game file as it was (keys
// that end only at the closing message count as a finished run). No temporary file stays
// behind, and no order ever leaves the bounds the dialogue gives it.
//
// Input: the game file, then the line "%%keys%%", then the keys typed after the game's name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "console/test_terminal.h"
#include "driver/evaluation_run.h"
#include "driver/game_lock.h"
#include "fuzz_support.h"
#include "orders/order_limits.h"
#include "state/game_state.h"
#include "state/run_end.h"
#include "support/console_fixture.h"

namespace {

constexpr std::string_view kKeysMarker = "\n%%keys%%\n";

// What the dialogues allow each player's order to be, from the state at the start of the turn.
struct OrderBounds {
  int players = 0;
  int countries = 0;
  int32_t lower[kMaxPlayers + 1][kMaxCountries + 1] = {};
  bool open[kMaxCountries + 1] = {};  // the country has centres and so an order field
};

OrderBounds BoundsOfGameRead() {
  OrderBounds b;
  b.players = game.numPlayers;
  b.countries = game.numCountries;
  for (int c = 1; c <= b.countries; ++c) b.open[c] = CountryAt(c).centres > 0;
  for (int p = 1; p <= b.players; ++p) {
    for (int c = 1; c <= b.countries; ++c) {
      b.lower[p][c] = -LargestSale(PlayerAt(p).holdings[static_cast<std::size_t>(c)]);
    }
  }
  return b;
}

void CheckOrders(const OrderBounds& b) {
  for (int p = 1; p <= b.players; ++p) {
    for (int c = 1; c <= b.countries; ++c) {
      const int32_t order = PlayerAt(p).orders[static_cast<std::size_t>(c)];
      const bool inside =
          b.open[c] ? order >= b.lower[p][c] && order <= kPurchaseLimit : order == 0;
      if (!inside) {
        Fail("order out of its bounds", "player " + std::to_string(p) + ", country " +
                                            std::to_string(c) + ": " + std::to_string(order));
      }
    }
  }
}

bool OnlyGameFiles(const std::string& listing) {
  // Any subset of the game's own files, in sorted order.
  std::string rest = listing;
  for (const char* name :
       {"F.ARCHIV ", "F.AUS ", "F.DAT ", "F.HTM ", "F.LCK ", "F.OLD ", "F.PRO ", "F.TAB "}) {
    if (rest.rfind(name, 0) == 0) rest.erase(0, std::string_view(name).size());
  }
  return rest.empty();
}

bool ClosingMessageShown() {
  for (int y = 1; y <= kScreenLines; ++y) {
    if (ScreenLine(y).rfind(" Auswertung beendet - weiter mit Return", 0) == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t marker = input.find(kKeysMarker);
  const std::string_view gameFile = input.substr(0, marker);
  const std::string keys = "F\r" + std::string(marker == std::string_view::npos
                                                   ? std::string_view()
                                                   : input.substr(marker + kKeysMarker.size()));
  EmptyDirectory();
  WriteFileBytes("F.DAT", gameFile);

  OrderBounds bounds;
  if (ReadGameFileForTest("F").exitCode == -1) bounds = BoundsOfGameRead();

  StartTestConsole(keys);
  RunEnd end{-1, {}};
  try {
    EvaluationRun();
  } catch (const RunEnd& stop) {
    end = stop;
  }
  UnlockGame();
  CheckCursorMoves(TakeMirrorOutput());
  CheckOrders(bounds);
  const std::string listing = DirectoryListing();
  if (!OnlyGameFiles(listing)) Fail("files left behind", listing);

  if (end.exitCode == kExitError || end.exitCode == kExitInputEnded) {
    if (ReadFileBytes("F.DAT").bytes == gameFile) return 0;
    // Only the wait of the closing message comes after the new game file; keys that end there
    // leave a finished turn.
    if (end.exitCode == kExitError || !ClosingMessageShown()) {
      Fail("a stopped run changed the game file", end.message);
    }
  } else if (end.exitCode != -1) {
    Fail("the run ended with an unexpected code", end.message);
  }

  if (listing != "F.ARCHIV F.AUS F.DAT F.HTM F.LCK F.OLD F.PRO F.TAB ")
    Fail("a finished run lacks files", listing);
  const std::string after = PersistentFields();
  const RunEnd readBack = ReadGameFileForTest("F");
  if (readBack.exitCode != -1) Fail("the new game file does not read back", readBack.message);
  CheckStateAsRead();
  if (PersistentFields() != after) Fail("the new game file holds another state");
  const std::string backup = ReadFileBytes("F.OLD").bytes;
  if (backup.size() < 2 || backup.compare(backup.size() - 2, 2, "\r\n") != 0) {
    Fail("the backup does not end with a line end");
  }
  return 0;
}
