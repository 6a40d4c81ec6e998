/*
 * Builds the dialogues' erasing, yes/no question and bell from the basic console calls.
 */
#include "console/primitives.h"

#include "console/console.h"

void EraseLastChar() {
  // The blank goes out in normal colours; input colours are set afterwards, whatever was set
  // before.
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
    if (key == 'J' || key == 'j' || key == 'N' || key == 'n') break;
    // Left unread, scan code 74 would count as the answer J.
    if (key == 0) ReadKey();  // the scan code of a key without a character
  }
  AfterKeyRead();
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
