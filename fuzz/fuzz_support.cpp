/*
 * Gives the fuzz targets a scratch directory, file helpers and checks on the global game state.
 * The file helpers use names relative to the current directory, so EnterScratchDirectory has to
 * come first. ReadGameFileForTest then runs the reader, CheckStateAsRead tests what it left in the
 * state, and PersistentFields turns that state into text for comparing two reads. A check that
 * does not hold ends the process through Fail.
 */
#include "fuzz_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "gamefile/atomic_write.h"
#include "gamefile/game_file.h"
#include "state/game_state.h"
#include "support/console_fixture.h"

namespace {

// Empty until EnterScratchDirectory has succeeded; the exit handler relies on that.
std::string scratchDirectory;

// Registered with std::atexit. The error_code overload keeps a failed removal from throwing during
// exit; std::abort runs no such handlers, so the directory stays after Fail.
void RemoveScratchDirectory() {
  if (scratchDirectory.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(scratchDirectory, ignored);
}

// The length prefix keeps neighbouring fields apart even when a text contains ':' or '|': "ab"
// becomes "2:ab|".
void AppendField(std::string& out, std::string_view text) {
  out += std::to_string(text.size());
  out += ':';
  out += text;
  out += '|';
}

void AppendField(std::string& out, int64_t value) {
  out += std::to_string(value);
  out += '|';
}

// A line break inside a text would split it over two lines of the game file, and 0x1A is the DOS
// end-of-file character.
bool FitsOnALine(const Text& text) {
  return text.size() <= kMaxTextLength && text.find_first_of("\r\n\x1a") == std::string::npos;
}

// Looks at the whole holdings array, including the unused entry 0.
bool IsBlankPlayer(const Player& p) {
  return p.pseudonym.empty() && p.cash == 0 &&
         std::all_of(p.holdings.begin(), p.holdings.end(), [](int32_t h) { return h == 0; });
}

bool IsBlankCountry(const Country& c) {
  return c.name.empty() && c.currency.empty() && c.centres == 0 && c.rate == 0;
}

}  // namespace

void EnterScratchDirectory() {
  const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : nullptr;
  std::string pattern = std::string(base ? base : std::filesystem::temp_directory_path().c_str()) +
                        "/torvel-fuzz-XXXXXX";
  // mkdtemp replaces the X characters in place, so pattern holds the real path by the time chdir
  // uses it.
  if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
    Fail("no scratch directory", pattern);
  }
  scratchDirectory = pattern;
  std::atexit(RemoveScratchDirectory);
}

// The views need not end in a zero byte, so their lengths are passed as precision to printf.
void Fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "\n*** property broken: %.*s\n%.*s\n", static_cast<int>(what.size()),
               what.data(), static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// A file that cannot be opened gives exists = false, which keeps it distinct from an empty file.
FileBytes ReadFileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return {};
  return {true, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

void WriteFileBytes(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write the input file", name);
}

// Each name is followed by a blank, the last one too, so a lone F.DAT gives "F.DAT ". Sorting
// makes the result independent of the directory's own order.
std::string DirectoryListing() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const auto& n : names) listing += n + " ";
  return listing;
}

// Deletes subdirectories as well, in whatever directory is current, so call it only after
// EnterScratchDirectory.
void EmptyDirectory() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::filesystem::remove_all(entry.path());
  }
}

void CheckCursorMoves(std::string_view mirror) {
  // Every move the mirror makes is "ESC [ line ; column H".
  for (std::size_t at = mirror.find("\x1b["); at != std::string_view::npos;
       at = mirror.find("\x1b[", at + 2)) {
    std::size_t i = at + 2;
    long line = 0;
    long column = 0;
    long* part = &line;
    bool digits = false;
    for (; i < mirror.size(); ++i) {
      const char c = mirror[i];
      if (c >= '0' && c <= '9') {
        *part = std::min(*part * 10 + (c - '0'), 100000L);
        digits = true;
      } else if (c == ';' && part == &line) {
        // Only the first semicolon switches to the column; a second one ends the parse.
        part = &column;
      } else {
        break;
      }
    }
    // Other sequences, such as colour changes ending in 'm', and an H without both parts are
    // passed over.
    if (i < mirror.size() && mirror[i] == 'H' && part == &column && digits) {
      if (line < 1 || line > 25 || column < 1 || column > 80) {
        Fail("the cursor left the window", std::to_string(column) + "," + std::to_string(line));
      }
    }
  }
}

// Each count is written ahead of its table and also bounds the loop over it, so run
// CheckStateAsRead first: it makes sure the counts stay within the arrays. Orders, turn flags and
// gameFileName are left out.
std::string PersistentFields() {
  std::string out;
  AppendField(out, game.gameName);
  AppendField(out, game.variantName);
  AppendField(out, game.gameMasterName);
  AppendField(out, game.currentSeason);
  AppendField(out, game.seasonsPerYear);
  for (int s = 1; s <= game.seasonsPerYear; ++s) AppendField(out, SeasonNameAt(s));
  AppendField(out, game.currentYear);
  AppendField(out, game.lastYear);
  AppendField(out, game.centreChangeSeason);
  AppendField(out, game.totalCentres);
  AppendField(out, game.victoryCentres);
  AppendField(out, game.unitsPerTick);
  AppendField(out, game.numCountries);
  for (int c = 1; c <= game.numCountries; ++c) {
    const Country& country = CountryAt(c);
    AppendField(out, country.name);
    AppendField(out, country.currency);
    AppendField(out, country.rate);
    AppendField(out, country.centres);
  }
  AppendField(out, game.numPlayers);
  for (int p = 1; p <= game.numPlayers; ++p) {
    const Player& player = PlayerAt(p);
    AppendField(out, player.pseudonym);
    AppendField(out, player.cash);
    for (int c = 1; c <= game.numCountries; ++c) {
      AppendField(out, player.holdings[static_cast<std::size_t>(c)]);
    }
  }
  return out;
}

// Walks every table to its full capacity, not just to its count, to catch stray writes. With 7
// countries, entries 1 to 7 are checked for valid values, while entry 0 and those from 8 on must
// be blank.
void CheckStateAsRead() {
  if (game.numCountries > kMaxCountries) Fail("too many countries");
  if (game.numPlayers > kMaxPlayers) Fail("too many players");
  if (game.seasonsPerYear > kMaxSeasons) Fail("too many seasons");
  // The bound is the table's capacity, not seasonsPerYear, so a current season beyond the year's
  // count is accepted here.
  if (game.currentSeason < 1 || game.currentSeason > kMaxSeasons) Fail("season out of range");
  if (game.unitsPerTick == 0) Fail("units per tick of 0 would divide by zero");
  if (game.totalCentres < 0) Fail("a negative total of centres makes the centre entry endless");
  for (const Text* text : {&game.gameName, &game.variantName, &game.gameMasterName}) {
    if (!FitsOnALine(*text)) Fail("header text does not fit one line", *text);
  }
  for (int s = 0; s <= kMaxSeasons; ++s) {
    const Text& name = game.seasonNames[static_cast<std::size_t>(s)];
    if (!FitsOnALine(name)) Fail("season name does not fit one line", name);
    if ((s == 0 || s > game.seasonsPerYear) && !name.empty()) Fail("season name outside the count");
  }
  for (int c = 0; c <= kMaxCountries; ++c) {
    const Country& country = game.countries[static_cast<std::size_t>(c)];
    // A negative count passes the capacity check above and makes every entry count as outside.
    if (c == 0 || c > game.numCountries) {
      if (!IsBlankCountry(country))
        Fail("country outside the count was written", std::to_string(c));
      continue;
    }
    if (!FitsOnALine(country.name) || !FitsOnALine(country.currency)) Fail("country text");
    if (country.rate < 0 || country.centres < 0) Fail("negative rate or centres");
    // A rate of 0 is accepted only for a country without centres.
    if (country.centres > 0 && country.rate < 1) Fail("a country with centres and no rate");
  }
  for (int p = 0; p <= kMaxPlayers; ++p) {
    const Player& player = game.players[static_cast<std::size_t>(p)];
    if (p == 0 || p > game.numPlayers) {
      if (!IsBlankPlayer(player)) Fail("player outside the count was written", std::to_string(p));
      continue;
    }
    if (!FitsOnALine(player.pseudonym)) Fail("pseudonym text");
    if (player.cash < 0) Fail("negative cash");
    if (player.holdings[0] != 0) Fail("holding of country 0 was written");
    // A negative country count is raised to 0, so the index starts at 1 and is never converted
    // from a negative number.
    for (int c = std::max<int>(game.numCountries, 0) + 1; c <= kMaxCountries; ++c) {
      if (player.holdings[static_cast<std::size_t>(c)] != 0) Fail("holding outside the count");
    }
    if (player.noMovesReceived || player.purchasesReduced) Fail("flags not cleared");
  }
}

// Both ways out check the cursor moves, so output written before an error stop is covered too.
// Exceptions other than RunEnd pass through to the caller.
RunEnd ReadGameFileForTest(const std::string& baseName) {
  StartTestConsole("\r");
  ResetTurnCommit();  // a fresh run: the game file read before is not this one's
  try {
    ReadGameFile(baseName);
  } catch (const RunEnd& end) {
    CheckCursorMoves(TakeMirrorOutput());
    return end;
  }
  CheckCursorMoves(TakeMirrorOutput());
  return RunEnd{-1, {}};
}
