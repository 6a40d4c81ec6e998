#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "gamefile/game_file_read.h"

// The parts of the game's header that the console shows, in the order the reader reaches the
// fields they show.
enum class HeaderPart { kNone, kBegun, kName, kVariant, kMaster, kSeason, kTurn, kAll };

// Reads the text of a game file (code page 437) into the game state, field by field, with nothing
// on the console. A problem stops the run with a message that names fileName and the line (or is
// collected, game_file_problems.h); `reached` is set to the last part of the header whose fields
// were read, also when the reading stops.
void ParseGameFile(std::string_view fileName, std::string_view text, HeaderPart* reached = nullptr);

// The game's header on the console as far as `upTo`, from the game state.
void ShowGameHeader(HeaderPart upTo);

// The game file of the turn read into the game state, with its header on the console (as far as
// the reading got, when it stops at a problem).
void ReadGameFileAndShowHeader(const GameFileBytes& file);
// "...weiter mit Return" below the header, and the wait for Enter.
void WaitBelowGameHeader();
// The two after the reading of baseName.DAT as the turn's game file.
void ReadGameFile(const std::string& baseName);

// Reads a game file by its whole name (such as BSP.ARCHIV/1901-1/BSP.DAT) into the game state
// without a word on the console and without taking it for the file that the turn replaces: for
// the game files of the archive. A malformed file stops the run as NAME.DAT would.
void ReadGameFileQuietly(const std::string& fileName);

// Reads baseName.DAT as a run reads it, with nothing on the console and nothing changed or
// guarded: every problem it can find (" Fehler in NAME.DAT, Zeile N: ..."), in the order of the
// file, reading on after each where the file allows it. The game state holds what was read.
std::vector<std::string> CheckGameFile(const std::string& baseName);

// Prepares the persistent game state as the new baseName.DAT, to be put in place by the commit of
// the turn (turn_commit.h).
void WriteGameFile(const std::string& baseName);
// " Die Daten von N Spielern wurden gespeichert.", once the turn is in place.
void ShowGameFileSaved();

// Module start: no game file read, nothing prepared.
void InitializeGameFile();
