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

int PageCount(const std::vector<std::string>& lines) {
  const int count = static_cast<int>(lines.size());
  return count == 0 ? 1 : (count + kRepliesPageLines - 1) / kRepliesPageLines;
}

void ShowPage(const std::vector<std::string>& lines, int page, int pages) {
  ClearScreen();
  const std::size_t first = static_cast<std::size_t>(page) * kRepliesPageLines;
  for (std::size_t i = first; i < lines.size() && i < first + kRepliesPageLines; ++i) {
    GotoXY(1, kRepliesFirstLine + static_cast<int>(i - first));
    Write(ScreenText(lines[i]));
  }
  if (pages > 1) {
    GotoXY(1, 24);
    Write(" Seite " + std::to_string(page + 1) + " von " + std::to_string(pages) +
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
  const int pages = PageCount(lines);
  int page = 0;
  ShowPage(lines, page, pages);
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
    const int turned = scan == kPgDn || scan == kDown ? page + 1
                       : scan == kPgUp || scan == kUp ? page - 1
                                                      : page;
    if (turned != page && turned >= 0 && turned < pages) {
      page = turned;
      ShowPage(lines, page, pages);
    }
  }
}
