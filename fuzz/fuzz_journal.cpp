// The journal NAME.PRO, the one file the game master is asked to edit, parsed and replayed in
// whole runs of a fixed game with `--protokoll`. Whatever the journal holds, a run either
// finishes and leaves a finished journal and a game file that reads back, or it stops with exit
// code 1 (a journal line named, the game file as it was) or 2 (the keys ran out, the game file
// as it was unless the turn was saved), never with an internal error, a crash or a hang, and no
// file but the game's own stays behind.
//
// Input: the journal's lines after its header (the target puts the header of the game in front,
// so that the journal matches the game file), or a whole journal when the input begins with its
// first line; then, optionally, the line "%%keys%%" and the keys typed after the game's name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "console/test_terminal.h"
#include "driver/evaluation_run.h"
#include "driver/game_lock.h"
#include "fuzz_support.h"
#include "journal/check_value.h"
#include "journal/journal_lines.h"
#include "journal/journal_run.h"
#include "journal/replay_question.h"
#include "state/run_end.h"
#include "support/console_fixture.h"

namespace {

constexpr std::string_view kKeysMarker = "\n%%keys%%\n";

// A game in its centre season: two countries, two players, ten centres in all.
constexpr std::string_view kGame =
    "Fuzzpartie\r\nVariante\r\nGM\r\n"
    "*--------------------------------------------------------------------------*\r\n"
    "       2 (aktuelle Jahreszeit)\r\n       2 (maximale Jahreszeit)\r\nFruehjahr\r\nHerbst\r\n"
    "*--------------------------------------------------------------------------*\r\n"
    "    1905 (aktuelles Spieljahr)\r\n    1910 (letztes   Spieljahr)\r\n"
    "*--------------------------------------------------------------------------*\r\n"
    "       2 (Jahreszeit mit SC-Wechsel)\r\n      10 (Gesamtzahl an SCs)\r\n"
    "       0 (SC-Siegbedingung)\r\n"
    "*--------------------------------------------------------------------------*\r\n"
    "     100 (Anzahl WE pro Kursschwankung)\r\n"
    "*--------------------------------------------------------------------------*\r\n"
    "       2 (Anzahl der Laender)\r\n"
    "*--------------------------------------------------------------------------*\r\n"
    "Nord\r\nKrone\r\n     120 (aktueller Kurs)\r\n       5 (Anzahl Zentren)\r\n"
    "*--------------------------------------------------------------------------*\r\n"
    "Sued\r\nLira\r\n      80 (aktueller Kurs)\r\n       3 (Anzahl Zentren)\r\n"
    "*--------------------------------------------------------------------------*\r\n"
    "       2 (Anzahl der Spieler)\r\n"
    "*--------------------------------------------------------------------------*\r\n"
    "Anna\r\n   10000 ( * 0.01 Kj Bargeld )\r\n     100 (Krone)\r\n      50 (Lira)\r\n"
    "*--------------------------------------------------------------------------*\r\n"
    "Berta\r\n    5000 ( * 0.01 Kj Bargeld )\r\n     600 (Krone)\r\n       3 (Lira)\r\n"
    "*--------------------------------------------------------------------------*\r\n";

std::string header;

bool OnlyGameFiles(const std::string& listing) {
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
  header = std::string(kJournalMark) + "\r\nPartie: Fuzzpartie\r\nZug: 1905-2 (Herbst 1905)\r\n" +
           "Spieldatei: " + CheckValueOf(std::string(kGame)) + "\r\n";
  RequestReplay(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t marker = input.find(kKeysMarker);
  const std::string_view lines = input.substr(0, marker);
  const std::string keys = "F\r" + std::string(marker == std::string_view::npos
                                                   ? std::string_view()
                                                   : input.substr(marker + kKeysMarker.size()));
  const bool whole = lines.substr(0, std::string_view(kJournalMark).size()) == kJournalMark;
  const std::string journal = (whole ? std::string() : header) + std::string(lines);
  // The parser and the offer's question alone, on every input: nothing they read may end the
  // program (at a terminal the game master must always be able to decline a journal).
  if (ReplayQuestion("F.PRO", ParseJournal(journal)).empty()) Fail("no question");

  EmptyDirectory();
  WriteFileBytes("F.DAT", kGame);
  WriteFileBytes("F.PRO", journal);
  StartTestConsole(keys);
  RunEnd end{-1, {}};
  try {
    EvaluationRun();
  } catch (const RunEnd& stop) {
    end = stop;
  }
  UnlockGame();
  CheckCursorMoves(TakeMirrorOutput());
  const std::string listing = DirectoryListing();
  if (!OnlyGameFiles(listing)) Fail("files left behind", listing);
  if (end.message.rfind(" Interner Fehler", 0) == 0) Fail("an internal error", end.message);

  const bool saved = ClosingMessageShown();
  if (end.exitCode == kExitError || (end.exitCode == kExitInputEnded && !saved)) {
    if (ReadFileBytes("F.DAT").bytes != kGame)
      Fail("a stopped run changed the game file", end.message);
    return 0;
  }
  if (end.exitCode != -1 && end.exitCode != kExitInputEnded) {
    Fail("the run ended with an unexpected code", end.message);
  }
  const JournalFile written = ParseJournal(ReadFileBytes("F.PRO").bytes);
  if (!written.recognised || !written.finished) Fail("a saved turn without its finished journal");
  const RunEnd readBack = ReadGameFileForTest("F");
  if (readBack.exitCode != -1) Fail("the new game file does not read back", readBack.message);
  return 0;
}
