#pragma once
// Test support: what a terminal showed while it took a run's whole output. The output is played
// back through the small terminal of terminal_replay.h piece by piece (a character, a control
// byte or an escape sequence at a time), so a test can ask whether a text stood on the screen at
// some moment, blanks included, however the mirror chose to put it there.

#include <string>
#include <string_view>
#include <vector>

#include "support/terminal_replay.h"

// The UTF-8 text of a line of the played-back terminal (80 columns).
inline std::string ReplayLineText(const TerminalReplay& term, int line) {
  std::string text;
  for (int x = 1; x <= 80; ++x) {
    const char32_t cp = term.At(x, line).ch;
    if (cp < 0x80) {
      text.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      text.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      text.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      text.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return text;
}

// The moments (pieces of the output, counted from 0) at which `text` (UTF-8) came to stand on
// some line of the screen where it did not stand before.
inline std::vector<std::size_t> StreamShowings(std::string_view stream, std::string_view text) {
  TerminalReplay term(80, true);
  std::vector<std::size_t> moments;
  bool standing = false;
  std::size_t piece = 0;
  std::size_t i = 0;
  while (i < stream.size()) {
    std::size_t end = i + 1;
    const auto b = static_cast<unsigned char>(stream[i]);
    if (b == 0x1b && end < stream.size()) {
      if (stream[end] == '[') {
        ++end;
        while (end < stream.size() && (stream[end] < 0x40 || stream[end] > 0x7e)) ++end;
      }
      ++end;
    } else if (b >= 0xC0) {
      end = i + (b < 0xE0 ? 2 : 3);
    }
    if (end > stream.size() || !term.Play(stream.substr(i, end - i)).empty()) break;
    i = end;
    ++piece;
    if (b >= 0x20 || b == 0x1b || b == '\n') {
      bool now = false;
      for (int y = 1; y <= TerminalReplay::kLines && !now; ++y) {
        now = ReplayLineText(term, y).find(text) != std::string::npos;
      }
      if (now && !standing) moments.push_back(piece);
      standing = now;
    }
  }
  return moments;
}

// True when some line of the screen held `text` (UTF-8) at some moment of the output.
inline bool StreamShowedText(std::string_view stream, std::string_view text) {
  return !StreamShowings(stream, text).empty();
}
