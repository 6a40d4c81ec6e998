#include "console/console.h"

#include "console/input_source.h"
#include "console/keys.h"
#include "console/screen.h"

void ClearScreen() {
  ScreenClear();
}
void ClearToEndOfLine() {
  ScreenClearToEndOfLine();
}
void GotoXY(int column, int line) {
  ScreenGotoXY(column, line);
}
int WhereX() {
  return screen.x;
}
int WhereY() {
  return screen.y;
}
void SetInputColours() {
  ScreenSetAttr(kInputAttr);
}
void SetNormalColours() {
  ScreenSetAttr(kNormalAttr);
}

void Write(std::string_view text) {
  WriteBytes(text);
}

void WriteLine(std::string_view text) {
  WriteBytes(text);
  WriteBytes("\r\n");
}

int ReadKey() {
  if (InputSource* source = CurrentInputSource()) {
    const int key = source->NextKey();
    if (key != kFromKeyboard) return key;
  }
  return DecodeKey();  // the terminal is written when the wait for the key begins
}

namespace {

// Erases the character left of the cursor, also across a wrap to the line above.
void EraseEchoed() {
  if (screen.x > 1) {
    WriteBytes("\b \b");
  } else if (screen.y > 1) {
    GotoXY(kScreenColumns, screen.y - 1);
    // Writing column 80 wraps, so the blank is put and the cursor set back by hand.
    const int line = screen.y;
    WriteBytes(" ");
    GotoXY(kScreenColumns, line);
  }
}

}  // namespace

std::string ReadLine() {
  std::string line;
  for (;;) {
    const int key = ReadKey();
    if (key == kEnter) break;
    if (key == 0) {
      ReadKey();  // the scan code of a key without a character
    } else if (key == kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        EraseEchoed();
      }
    } else if (key == kEsc) {
      while (!line.empty()) {
        line.pop_back();
        EraseEchoed();
      }
    } else if (key >= 32 && key != 127) {
      if (line.size() < kReadLineMax) {
        line.push_back(static_cast<char>(key));
        WriteBytes(std::string_view(&line.back(), 1));
      }
    }
  }
  WriteBytes("\r\n");
  return line;
}

void WaitForEnter() {
  if (InputSource* source = CurrentInputSource(); source != nullptr && source->PassesEnterWaits()) {
    return;
  }
  for (;;) {
    const int key = ReadKey();
    if (key == kEnter) return;
    if (key == 0) ReadKey();
  }
}

void InitializeConsole() {
  ResetScreen();
  ResetKeyDecoder();
  SetInputSource(nullptr);
}
