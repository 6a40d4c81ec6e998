#pragma once
// Test support: a small terminal that plays back what the mirror sends, with autowrap off and a
// scroll region of lines 1 to 25, in a window `width` columns wide (80 or more). With
// `lineFeedReturns` the line discipline turns each line feed into CR LF (output processing on,
// as when standard input is no terminal); without it a line feed keeps the column. It knows only
// the sequences that the mirror may send; anything else is an error, so a test sees at once when
// the mirror sends something a terminal would not take.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ReplayCell {
  char32_t ch = U' ';
  int attr = -1;       // -1: the terminal's default colours
  bool erased = true;  // cleared by an erase, not written
};

class TerminalReplay {
 public:
  static constexpr int kLines = 25;

  explicit TerminalReplay(int width = 80, bool lineFeedReturns = false)
      : width_(width), lineFeedReturns_(lineFeedReturns) {
    for (auto& line : cells_) line.assign(static_cast<std::size_t>(width_ + 1), ReplayCell{});
  }

  // Plays back bytes; returns an empty string or what went wrong.
  std::string Play(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b) {
        std::string error = Escape(bytes, i);
        if (!error.empty()) return error;
      } else if (b < 0x20) {
        Control(b);
        ++i;
      } else {
        char32_t cp = 0;
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
        cp = length == 1 ? b : length == 2 ? (b & 0x1F) : (b & 0x0F);
        if (i + static_cast<std::size_t>(length) > bytes.size()) return "a cut UTF-8 character";
        for (int k = 1; k < length; ++k) {
          cp = (cp << 6) |
               (static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        i += static_cast<std::size_t>(length);
        Put(cp);
      }
    }
    return {};
  }

  const ReplayCell& At(int x, int y) const {
    return cells_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  }
  int x() const { return x_; }
  int y() const { return y_; }
  int bells() const { return bells_; }

 private:
  void Control(unsigned char b) {
    switch (b) {
      case '\r':
        x_ = 1;
        break;
      case '\n':
        if (lineFeedReturns_) x_ = 1;
        if (y_ == kLines) {
          ScrollUp();
        } else {
          ++y_;
        }
        break;
      case '\b':
        if (x_ > 1) --x_;
        break;
      case '\a':
        ++bells_;
        break;
      default:
        break;
    }
  }

  void Put(char32_t cp) {
    Cell(x_, y_) = ReplayCell{cp, attr_, false};
    if (x_ < width_) ++x_;
  }

  ReplayCell& Cell(int x, int y) {
    return cells_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  }

  void EraseCells(int y, int from, int to) {
    for (int x = from; x <= to && x <= width_; ++x) Cell(x, y) = ReplayCell{U' ', attr_, true};
  }

  void ScrollUp() {
    for (int y = 1; y < kLines; ++y)
      cells_[static_cast<std::size_t>(y)] = cells_[static_cast<std::size_t>(y + 1)];
    EraseCells(kLines, 1, width_);
  }

  std::string Escape(std::string_view bytes, std::size_t& i) {
    if (i + 1 >= bytes.size()) return "a lone ESC";
    if (bytes[i + 1] == 'M') {  // reverse index
      if (y_ == 1) return "a reverse index on line 1";
      --y_;
      i += 2;
      return {};
    }
    if (bytes[i + 1] == '7') {  // the cursor and its colours saved
      savedX_ = x_;
      savedY_ = y_;
      savedAttr_ = attr_;
      saved_ = true;
      i += 2;
      return {};
    }
    if (bytes[i + 1] == '8') {  // and put back
      if (!saved_) return "a cursor restored that was never saved";
      x_ = savedX_;
      y_ = savedY_;
      attr_ = savedAttr_;
      i += 2;
      return {};
    }
    if (bytes[i + 1] != '[') return "ESC followed by " + std::string(1, bytes[i + 1]);
    std::size_t j = i + 2;
    bool privateMode = false;
    if (j < bytes.size() && bytes[j] == '?') {
      privateMode = true;
      ++j;
    }
    std::vector<int> params;
    int current = -1;
    for (; j < bytes.size(); ++j) {
      const char c = bytes[j];
      if (c >= '0' && c <= '9') {
        current = (current < 0 ? 0 : current * 10) + (c - '0');
      } else if (c == ';') {
        params.push_back(current);
        current = -1;
      } else {
        break;
      }
    }
    if (j >= bytes.size()) return "a cut sequence";
    params.push_back(current);
    const char final = bytes[j];
    i = j + 1;
    auto param = [&params](std::size_t k, int fallback) {
      return k < params.size() && params[k] >= 0 ? params[k] : fallback;
    };
    if (privateMode) {
      if (final != 'h' && final != 'l') return "an unknown private sequence";
      return {};
    }
    switch (final) {
      case 'H':
        y_ = param(0, 1);
        x_ = param(1, 1);
        if (y_ > kLines || x_ > width_) return "a position outside the window";
        return {};
      case 'A':
        y_ -= param(0, 1);
        if (y_ < 1) return "a move above line 1";
        return {};
      case 'B':
        y_ += param(0, 1);
        if (y_ > kLines) return "a move below line 25";
        return {};
      case 'C':
        x_ += param(0, 1);
        if (x_ > width_) return "a move past the right edge";
        return {};
      case 'D':
        x_ -= param(0, 1);
        if (x_ < 1) return "a move past column 1";
        return {};
      case 'J':
        if (param(0, 0) != 2) return "an erase other than the whole screen";
        for (int y = 1; y <= kLines; ++y) EraseCells(y, 1, width_);
        return {};
      case 'K':
        if (param(0, 0) != 0) return "an erase other than to the end of the line";
        EraseCells(y_, x_, width_);
        return {};
      case 'm':
        for (std::size_t k = 0; k < params.size(); ++k) {
          const int p = param(k, 0);
          if (p == 0) {
            attr_ = -1;
          } else if (p == 1 || p == 22 || (p >= 30 && p <= 37) || (p >= 40 && p <= 47)) {
            if (attr_ < 0) attr_ = 0x07;  // the rest of a default state is not told apart
            if (p == 1) attr_ |= 8;
            if (p == 22) attr_ &= ~8;
            if (p >= 30 && p <= 37) attr_ = (attr_ & ~7) | (p - 30);
            if (p >= 40 && p <= 47) attr_ = (attr_ & ~0x70) | ((p - 40) << 4);
          } else {
            return "an unknown colour " + std::to_string(p);
          }
        }
        return {};
      case 'r':
        return {};  // the scroll region: the program sets lines 1 to 25 and nothing else
      default:
        return "an unknown sequence ending in " + std::string(1, final);
    }
  }

  int width_;
  bool lineFeedReturns_;
  std::array<std::vector<ReplayCell>, kLines + 1> cells_{};
  int x_ = 1;
  int y_ = 1;
  int attr_ = -1;
  int bells_ = 0;
  bool saved_ = false;
  int savedX_ = 1;
  int savedY_ = 1;
  int savedAttr_ = -1;
};
