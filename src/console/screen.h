#pragma once
// The 80x25 text window. The model holds every cell and the cursor; every change is told to the
// mirror of the terminal (mirror.h), which turns it into ANSI sequences. Tests and WhereX/WhereY
// read the model.

#include <cstdint>
#include <string_view>

#include "console/mirror.h"
#include "console/window.h"

extern Screen screen;
extern Mirror terminalMirror;  // what the terminal shows of the model

// Resets the model to program start: blank cells, cursor home, normal colours, no bells.
void ResetScreen();

// Writes code page 437 bytes at the cursor: 7 sounds the bell, 8 moves one column left without
// erasing, 13 goes to column 1, 10 goes one line down (scrolling at line 25); every other byte
// is a character. A character in column 80 moves the cursor to column 1 of the next line.
void WriteBytes(std::string_view bytes);

void ScreenClear();
void ScreenClearToEndOfLine();
void ScreenGotoXY(int column, int line);
void ScreenSetAttr(uint8_t attr);

// The text of one screen line (80 code page 437 bytes) and one cell, for tests.
std::string_view ScreenLine(int line);
Cell ScreenCell(int column, int line);
