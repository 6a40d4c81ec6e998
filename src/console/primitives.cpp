/*
 * Small console operations built on the write, cursor and key calls. Both question functions use
 * the same prompt and answer test but treat a wrong key differently: AskYesNo reads on, while
 * AskOwnYesNo, with keys from a script, hands a message to ErrorStop.
 */
#include "console/primitives.h"

#include <string>

#include "console/console.h"
#include "console/terminal.h"
#include "state/run_end.h"

namespace {

bool IsAnswer(int key) {
  return key == 'J' || key == 'j' || key == 'N' || key == 'n';
}

}  // namespace

std::string KeyInMessage(int key) {
  // Byte 127 has no glyph to quote and falls through to the last line, as negative values do: -1
  // gives "das Byte -1".
  if (key >= 32 && key != 127 && key <= 255) {
    return "\"" + std::string(1, static_cast<char>(key)) + "\"";
  }
  if (key == kEnter) return "Return (Byte 13)";
  if (key == kEsc) return "Esc (Byte 27)";
  if (key == 0) return "eine Sondertaste (Byte 0)";
  return "das Byte " + std::to_string(key);
}

void EraseLastChar() {
  SetNormalColours();
  Write("\b \b");
  SetInputColours();
}

bool AskYesNo() {
  Write(" (j/n) : ");
  BeforeKeyRead();
  int key = 0;
  for (;;) {
    key = ReadKey();
    if (IsAnswer(key)) break;
    // Left unread, a scan code of 74 would pass for the letter J on the next turn.
    if (key == 0) ReadKey();  // the scan code of a key without a character
  }
  AfterKeyRead();
  WriteLine();
  return key == 'J' || key == 'j';
}

bool AskOwnYesNo(std::string_view question) {
  if (InputIsTerminal()) return AskYesNo();
  Write(" (j/n) : ");
  BeforeKeyRead();
  const int key = ReadKey();
  AfterKeyRead();
  if (!IsAnswer(key)) {
    std::string text(" Fehler: Auf die Frage \"");
    text += question;
    text += "\" folgt in den Tasten ";
    text += KeyInMessage(key);
    text += " statt j oder n.";
    ErrorStop(std::move(text));
  }
  WriteLine();
  return key == 'J' || key == 'j';
}

void Beep() {
  Write("\a");
}

void ClearRestOfScreen() {
  const int column = WhereX();
  const int line = WhereY();
  ClearToEndOfLine();
  for (int y = line + 1; y <= 24; ++y) {
    GotoXY(1, y);
    ClearToEndOfLine();
  }
  GotoXY(column, line);
}

void BeforeKeyRead() {}
void AfterKeyRead() {}
