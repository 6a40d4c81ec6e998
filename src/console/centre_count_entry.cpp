#include "console/centre_count_entry.h"

#include <string>

#include "console/console.h"
#include "console/number_text.h"
#include "console/primitives.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"

namespace {

constexpr int16_t kNoTotalBound = 32767;
// Leading zeros may be typed, but never more digits than the field that Enter rewrites.
constexpr int16_t kFieldWidth = 8;

struct CentreCount {
  int16_t bound = 0;
  int16_t digitCount = 0;
  int32_t value = 0;
  bool finished = false;
  bool full = false;  // one more digit would pass the bound whatever it is
};

int16_t CentreBound() {
  // The game file reader refuses a negative total. With one, every digit would pass the bound
  // and the entry could never be left.
  if (game.totalCentres < 0) {
    ErrorStop(" Fehler: Die Gesamtzahl an SCs ist negativ (" + std::to_string(game.totalCentres) +
              std::string("); es kann keine Anzahl Zentren eingegeben werden."_cp));
  }
  return game.totalCentres != 0 ? game.totalCentres : kNoTotalBound;
}

void EraseDigits(const CentreCount& entry) {
  for (int i = 0; i < entry.digitCount; ++i) EraseLastChar();
}

void TypeDigit(CentreCount& entry, int digit) {
  const int32_t candidate = entry.value * 10 + digit;
  if (candidate <= entry.bound) {
    entry.value = candidate;
    entry.digitCount = static_cast<int16_t>(entry.digitCount + 1);
    Write(std::string(1, static_cast<char>('0' + digit)));
  } else {
    Beep();  // dropped like any other refused key
  }
  if (entry.value != 0 && entry.bound / entry.value < 10) entry.full = true;
  if (entry.digitCount >= kFieldWidth) entry.full = true;
}

}  // namespace

void EnterCentreCount(int32_t& result) {
  CentreCount entry;
  entry.bound = CentreBound();
  SetInputColours();
  while (!entry.finished) {
    BeforeKeyRead();
    // A key without a character arrives as 0, which is refused below; its scan code comes with
    // the next ReadKey and is taken like the character of that code.
    const int key = ReadKey();
    AfterKeyRead();
    if (key == kBackspace && entry.digitCount >= 1) {
      entry.digitCount = static_cast<int16_t>(entry.digitCount - 1);
      entry.value /= 10;
      entry.full = false;
      EraseLastChar();
    } else if (key == kEnter && entry.digitCount >= 1) {
      EraseDigits(entry);
      Write(IntText(entry.value, kFieldWidth));
      entry.finished = true;
    } else if (key == kEsc) {
      entry.value = 0;
      entry.full = false;
      EraseDigits(entry);
      entry.digitCount = 0;
    } else if (key >= '0' && key <= '9' && !entry.full) {
      TypeDigit(entry, key - '0');
    } else {
      Beep();
    }
  }
  SetNormalColours();
  result = entry.value;
}
