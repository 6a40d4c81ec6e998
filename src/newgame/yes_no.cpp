/*
 * Puts a yes/no question and reads single keys until one answers it. A wrong key is skipped at a
 * terminal, but ends the run when the input is not one, with KeyName turning the key into readable
 * text for the message.
 */
#include "newgame/yes_no.h"

#include <string>

#include "console/console.h"
#include "console/primitives.h"
#include "console/terminal.h"
#include "state/cp437.h"
#include "state/run_end.h"

namespace {

// A key as the message names it (code page 437).
std::string KeyName(int key) {
  switch (key) {
    case 0:
      return "eine Sondertaste";
    case 1:
      return "ein Zeichen ohne Codepage-437-Form";
    case kEnter:
      return "<Return>";
    case kEsc:
      return "<Esc>";
    case kBackspace:
      return std::string("<Rückschritt>"_cp);
    case ' ':
      return "ein Leerzeichen";
    default:
      break;
  }
  // Control characters and 127 have no printable form and are given by number: a tab becomes "das
  // Zeichen 9".
  if (key > 32 && key != 127) return "\"" + std::string(1, static_cast<char>(key)) + "\"";
  return "das Zeichen " + std::to_string(key);
}

}  // namespace

bool AskNewGameYesNo(std::string_view question) {
  Write(question);
  Write(" (j/n) : ");
  BeforeKeyRead();
  int key = 0;
  for (;;) {
    key = ReadKey();
    if (key == 'J' || key == 'j' || key == 'N' || key == 'n') break;
    if (!InputIsTerminal()) {
      std::string text(question);
      while (!text.empty() && text.front() == ' ') text.erase(0, 1);
      ErrorStop(" Fehler: Auf die Frage \"" + text + "\" kam " + KeyName(key) + " statt j oder n.");
    }
    // Left unread, the scan code would be taken for the next key, and one equal to the code of J
    // or N would count as an answer.
    if (key == 0) ReadKey();  // the scan code of a key without a character
  }
  AfterKeyRead();
  WriteLine();
  return key == 'J' || key == 'j';
}
