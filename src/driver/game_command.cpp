/*
 * Carries a command on one game from the typed name to the exit code: the name is converted and
 * cut, the game looked up, and the work run with its failures turned into a code and a message.
 */
#include "driver/game_command.h"

#include <exception>
#include <new>

#include "driver/game_list.h"
#include "driver/game_lock.h"
#include "gamefile/game_file_lookup.h"
#include "state/cp437.h"
#include "state/run_end.h"

namespace {
constexpr std::size_t kLongestName = 8;  // the game's selection uses no more
}  // namespace

std::string CommandGameName(const char* arg) {
  std::string name;
  if (!cp437::FromUtf8(arg, name)) name = "?";
  // Cut after the conversion, when one byte is one character: an umlaut counts once, not as its
  // two UTF-8 bytes.
  if (name.size() > kLongestName) name.resize(kLongestName);
  return name;
}

void PrintCommandLine(std::FILE* to, const std::string& text) {
  const std::string line = cp437::ToUtf8(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), to);
}

bool FindCommandGame(std::string& name, std::FILE* to) {
  if (FindGameFile(name)) return true;
  const std::string games = GameListLine(GamesBeside(name));
  if (!games.empty()) PrintCommandLine(to, games);
  PrintCommandLine(to, " Datei \"" + name + ".DAT\" nicht gefunden!");
  return false;
}

int RunGameCommand(const std::function<int()>& work) {
  RunEnd end{kExitFinished, {}};
  try {
    end.exitCode = work();
  } catch (const RunEnd& stop) {
    end = stop;
    if (end.exitCode == kExitFinished) end.exitCode = kExitError;
  } catch (const std::bad_alloc&) {
    end = RunEnd{kExitError, " Fehler: kein Speicher mehr frei."};
  } catch (const std::exception& e) {
    end = RunEnd{kExitError, std::string(" Interner Fehler: ") + e.what()};
  }
  UnlockGame();
  // Flushed first, so that the lines already printed stand before the message when both streams go
  // to one place.
  std::fflush(stdout);
  if (!end.message.empty()) PrintCommandLine(stderr, end.message);
  return end.exitCode;
}
