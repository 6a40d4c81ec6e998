// The web folder's history on any bytes: a line is either refused or read into a record that
// writes exactly that line again; a file is either refused or read into turns that write the
// same file again (line ends made CR LF), and a turn put into its text gives the text of the
// turns with that turn put in. Never a crash, an access out of bounds or a hang.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "web/history.h"

namespace {

std::string WithCrLf(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TurnRecord turn;
  if (ParseHistoryLine(text, turn)) {
    std::string_view line = text;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (HistoryLine(turn) != line) Fail("a line read does not write itself again", line);
  }
  // The same bytes as a whole file, after the header, and as a history with the line in it.
  const std::string file = "torvel-Verlauf 1\r\n" + std::string(text);
  std::vector<TurnRecord> history;
  int badLine = 0;
  if (!ParseHistory(file, history, badLine)) {
    if (badLine < 2 || !history.empty()) Fail("a refused file names no line", file);
    return 0;
  }
  if (HistoryText(history) != WithCrLf(file)) Fail("a file read does not write itself again");
  for (const TurnRecord& put : history) {
    TurnRecord redo = put;
    redo.gameOver = !redo.gameOver;
    std::vector<TurnRecord> expected = history;
    PutTurn(expected, redo);
    std::vector<TurnRecord> read;
    if (!ParseHistory(HistoryTextWithTurn(file, redo), read, badLine) || read != expected) {
      Fail("a redone turn is not put in its place", file);
    }
  }
  return 0;
}
