#include "journal/journal_messages.h"

#include "state/cp437.h"
#include "state/run_end.h"

namespace {

// The code page 437 byte that shows a code point: a character of the table, or the glyph of a
// control byte, which a label may hold and which comes back as that byte; -1 when none does.
int ShownByte(char32_t cp) {
  const int byte = cp437::FromUnicode(cp);
  if (byte >= 0) return byte;
  for (int b = 1; b < 32; ++b) {
    if (cp437::kUnicode[static_cast<std::size_t>(b)] == cp) return b;
  }
  return -1;
}

}  // namespace

std::string Shown(const std::string& utf8) {
  std::string shown;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const long cp = cp437::DecodeUtf8At(utf8, i);
    if (cp < 0) {
      ++i;
      shown.push_back('?');
      continue;
    }
    const int byte = ShownByte(static_cast<char32_t>(cp));
    shown.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  return shown;
}

// A line of any length may stand in an edited journal; only its start is quoted, so that the
// message keeps to a few lines of the screen and the line's number stays in sight above it.
std::string Quoted(const std::string& utf8) {
  constexpr std::size_t kLongest = 72;
  std::string shown = Shown(utf8);
  if (shown.size() > kLongest) {
    shown.resize(kLongest);
    shown += "...";
  }
  return "\"" + shown + "\"";
}

void JournalLineError(const std::string& journalName, int line, const std::string& problem) {
  ErrorStop(" Fehler in " + journalName + ", Zeile " + std::to_string(line) + ": " + problem +
            std::string(". Es wurde nichts gespeichert; alle Dateien sind unverändert."_cp));
}
