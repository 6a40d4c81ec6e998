#pragma once
// Test support: a fresh game state and console model, with keys taken from a string.

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/test_terminal.h"
#include "state/game_state.h"

// Resets the game state, the window model and the key decoder; keys come from `keys`.
inline void StartTestConsole(std::string_view keys = {}) {
  ResetGameState();
  UseTestTerminal(keys);
  InitializeConsole();
}

// Screen line y without its trailing blanks.
inline std::string TrimmedLine(int y) {
  std::string line(ScreenLine(y));
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// True when every cell from column x1 to x2 of line y has the attribute attr.
inline bool CellsHaveAttr(int y, int x1, int x2, uint8_t attr) {
  for (int x = x1; x <= x2; ++x) {
    if (ScreenCell(x, y).attr != attr) return false;
  }
  return true;
}

// What the mirror has sent since the last call, as the user meets it, in order: the printed
// characters and "\a" for each bell. Escape sequences and other control bytes are left out.
inline std::string TakeMirrorEvents() {
  const std::string out = TakeMirrorOutput();
  std::string events;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto byte = static_cast<unsigned char>(out[i]);
    if (byte == 0x1b && i + 1 < out.size() && out[i + 1] == '[') {
      i += 2;
      while (i < out.size() && (static_cast<unsigned char>(out[i]) < 0x40 || out[i] == 0x7f)) ++i;
    } else if (byte >= 32 || byte == '\a') {
      events += out[i];
    }
  }
  return events;
}
