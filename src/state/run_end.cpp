/*
 * Turns each early end of a run into a thrown RunEnd, so local objects are destroyed on the way up
 * to the catch. The narrowing checks take 64-bit values and end through ErrorStop as well.
 */
#include "state/run_end.h"

#include <limits>

#include "state/cp437.h"

void ErrorStop(std::string message) {
  throw RunEnd{kExitError, std::move(message)};
}

void OrderlyEnd() {
  throw RunEnd{kExitFinished, {}};
}

void InputEnded() {
  throw RunEnd{kExitInputEnded,
               std::string(" Die Eingabe ist zu Ende, bevor die Auswertung fertig war."_cp)};
}

namespace {
[[noreturn]] void Overflow(int64_t v, std::string_view what, std::string_view bits) {
  std::string text(" Fehler: Zahlenüberlauf bei "_cp);
  text += what;
  text += ": ";
  text += std::to_string(v);
  text += " passt nicht in ";
  text += bits;
  text += " Bit.";
  ErrorStop(std::move(text));
}
}  // namespace

bool FitsInt32(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

int32_t CheckedInt32(int64_t v, std::string_view what) {
  // Tested before the cast, which could wrap without notice: 2147483648 has no 32-bit form, while
  // -2147483648 still passes.
  if (!FitsInt32(v)) Overflow(v, what, "32");
  return static_cast<int32_t>(v);
}

int16_t CheckedInt16(int64_t v, std::string_view what) {
  if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) {
    Overflow(v, what, "16");
  }
  return static_cast<int16_t>(v);
}
