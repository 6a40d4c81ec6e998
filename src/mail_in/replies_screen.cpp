#include "mail_in/replies_screen.h"

#include <string>

#include "console/console.h"
#include "console/input_source.h"
#include "console/primitives.h"
#include "console/terminal.h"
#include "mail_in/replies_text.h"
#include "state/cp437.h"
#include "state/run_end.h"

namespace {

// A line that goes on the entry above it is indented further than an entry's first line.
bool GoesOn(const std::string& line) {
  return line.size() > 1 && line[0] == ' ' && line[1] == ' ';
}

// The first line of each page: a page is filled with whole entries, and an entry longer than a
// page fills pages of its own.
std::vector<std::size_t> PageStarts(const std::vector<std::string>& lines) {
  std::vector<std::size_t> starts{0};
  std::size_t entry = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!GoesOn(lines[i])) entry = i;
    if (i - starts.back() < kRepliesPageLines) continue;
    starts.push_back(entry > starts.back() ? entry : i);
  }
  return starts;
}

void ShowPage(const std::vector<std::string>& lines, const std::vector<std::size_t>& starts,
              std::size_t page) {
  ClearScreen();
  const std::size_t end = page + 1 < starts.size() ? starts[page + 1] : lines.size();
  for (std::size_t i = starts[page]; i < end; ++i) {
    GotoXY(1, kRepliesFirstLine + static_cast<int>(i - starts[page]));
    Write(ScreenText(lines[i]));
  }
  if (starts.size() > 1) {
    GotoXY(1, 24);
    Write(" Seite " + std::to_string(page + 1) + " von " + std::to_string(starts.size()) +
          std::string(", blättern mit Bild auf/ab"_cp));
  }
  GotoXY(43, 24);
  Write("...weiter mit Return");
}

// The key of a key script after the list: Enter, or the run stops.
void TakeScriptEnter() {
  const int key = ReadKey();
  if (key == kEnter) return;
  ErrorStop(" Fehler: Auf die Liste der Antworten folgt in den Tasten " + KeyInMessage(key) +
            " statt Return.");
}

}  // namespace

void ShowRepliesScreen(const std::vector<std::string>& lines) {
  const std::vector<std::size_t> starts = PageStarts(lines);
  std::size_t page = 0;
  ShowPage(lines, starts, page);
  if (InputSource* source = CurrentInputSource(); source != nullptr && source->PassesEnterWaits()) {
    return;
  }
  if (!InputIsTerminal()) {
    TakeScriptEnter();
    return;
  }
  for (;;) {
    const int key = ReadKey();
    if (key == kEnter) return;
    if (key != 0) continue;
    const int scan = ReadKey();
    std::size_t turned = page;
    if ((scan == kPgDn || scan == kDown) && page + 1 < starts.size()) turned = page + 1;
    if ((scan == kPgUp || scan == kUp) && page > 0) turned = page - 1;
    if (turned != page) {
      page = turned;
      ShowPage(lines, starts, page);
    }
  }
}
