#include <algorithm>
#include <string>

#include "console/picture.h"

namespace {

int Digits(int n) {
  return n < 10 ? 1 : n < 100 ? 2 : 3;
}

// "ESC [ n final"; a count of 1 is the default and left out.
int CsiLength(int n) {
  return n == 1 ? 3 : 3 + Digits(n);
}

// A count or a position as decimal digits at p (at most three: none goes beyond the window);
// gives the end. Sequences are put together in a small buffer and appended at once.
char* PutNumber(char* p, int n) {
  if (n >= 100) *p++ = static_cast<char>('0' + n / 100);
  if (n >= 10) *p++ = static_cast<char>('0' + n / 10 % 10);
  *p++ = static_cast<char>('0' + n % 10);
  return p;
}

void AppendCsi(std::string& out, int n, char final) {
  char seq[8] = {'\x1b', '['};
  char* end = seq + 2;
  if (n != 1) end = PutNumber(end, n);
  *end++ = final;
  out.append(seq, static_cast<std::size_t>(end - seq));
}

// "ESC [ line ; column H", the line and column left out where they are 1.
void AppendPosition(std::string& out, int column, int line) {
  char seq[12] = {'\x1b', '['};
  char* end = seq + 2;
  if (column > 1 || line > 1) end = PutNumber(end, line);
  if (column > 1) {
    *end++ = ';';
    end = PutNumber(end, column);
  }
  *end++ = 'H';
  out.append(seq, static_cast<std::size_t>(end - seq));
}

// Moves on one line, from column `from` to `to`: backspaces, a counted move, or the cells in
// between written again where they hold written characters in the current colours.
enum class Step : uint8_t { kNone, kBackspaces, kCounted, kWriteAgain };
struct Horizontal {
  Step step = Step::kNone;
  int length = 0;
};

Horizontal PlanHorizontal(Picture& picture, int line, int from, int to) {
  if (to == from) return {};
  const int n = to > from ? to - from : from - to;
  Horizontal h{Step::kCounted, CsiLength(n)};
  if (to < from) {
    if (n <= h.length) h = {Step::kBackspaces, n};
    return h;
  }
  // Each cell written again costs at least one byte.
  if (n > h.length) return h;
  int again = 0;
  for (int x = from; x < to; ++x) {
    const HeldCell& c = picture.At(x, line);
    if (picture.attr < 0 || !Shows(c, c.ch, static_cast<uint8_t>(picture.attr))) return h;
    again += cp437::kUtf8Forms[c.ch].length;
    if (again > h.length) return h;
  }
  return {Step::kWriteAgain, again};
}

void AppendHorizontal(Picture& picture, const Horizontal& h, int line, int from, int to) {
  switch (h.step) {
    case Step::kNone:
      break;
    case Step::kBackspaces:
      picture.out.append(static_cast<std::size_t>(from - to), '\b');
      break;
    case Step::kCounted:
      AppendCsi(picture.out, to > from ? to - from : from - to, to > from ? 'C' : 'D');
      break;
    case Step::kWriteAgain:
      for (int x = from; x < to; ++x) {
        HeldCell& c = picture.At(x, line);
        AppendGlyph(picture, c.ch);
        c = HeldCell{c.ch, static_cast<uint8_t>(picture.attr), Held::kWritten};
      }
      break;
  }
}

// Up or down, the column kept: a counted move, or reverse indexes up.
int VerticalLength(int down) {
  if (down == 0) return 0;
  return down > 0 ? CsiLength(down) : std::min(CsiLength(-down), -2 * down);
}

void AppendVertical(std::string& out, int down) {
  if (down > 0) {
    AppendCsi(out, down, 'B');
  } else if (down < 0) {
    if (CsiLength(-down) <= -2 * down) {
      AppendCsi(out, -down, 'A');
    } else {
      for (int i = 0; i < -down; ++i) out += "\x1bM";
    }
  }
}

}  // namespace

void MoveTo(Picture& picture, int column, int line) {
  const int termX = picture.x;
  const int termY = picture.y;
  if (termX == column && termY == line) return;
  // Forward on the cursor's line, the most common move by far: the cells in between written
  // again or a counted move, at most 5 bytes, beat every other way. A full position takes 6
  // or more, and a way from column 1 passes the same cells and more.
  if (line == termY && termX != 0 && column > termX) {
    AppendHorizontal(picture, PlanHorizontal(picture, line, termX, column), line, termX, column);
    picture.x = column;
    return;
  }
  enum class Way : uint8_t { kPosition, kRelative, kFromColumn1, kPositionColumn1 };
  Way way = Way::kPosition;
  const int toColumn1 = line == 1 ? 3 : 3 + Digits(line);
  int best = column == 1 ? toColumn1 : 4 + Digits(line) + Digits(column);
  const int down = line - termY;
  Horizontal fromCursor;
  const Horizontal fromColumn1 = PlanHorizontal(picture, line, 1, column);
  // To column 1 and the cells before the column written again: as short as the position, or
  // shorter, and a text that begins with blanks keeps them in the stream.
  if (column > 1 && fromColumn1.step == Step::kWriteAgain &&
      toColumn1 + fromColumn1.length <= best) {
    best = toColumn1 + fromColumn1.length;
    way = Way::kPositionColumn1;
  }
  if (termY != 0) {
    if (termX != 0) {
      fromCursor = PlanHorizontal(picture, line, termX, column);
      const int length = VerticalLength(down) + fromCursor.length;
      if (length < best) {
        best = length;
        way = Way::kRelative;
      }
    }
    // A line feed after a carriage return goes to column 1 of the next line whether or not
    // the terminal adds a carriage return of its own; none of them scrolls past line 25.
    const int length = 1 + (down > 0 ? down : VerticalLength(down)) + fromColumn1.length;
    if (length < best) way = Way::kFromColumn1;
  }
  std::string& out = picture.out;
  switch (way) {
    case Way::kPosition:
      AppendPosition(out, column, line);
      break;
    case Way::kPositionColumn1:
      AppendPosition(out, 1, line);
      AppendHorizontal(picture, fromColumn1, line, 1, column);
      break;
    case Way::kRelative:
      AppendVertical(out, down);
      AppendHorizontal(picture, fromCursor, line, termX, column);
      break;
    case Way::kFromColumn1:
      out += '\r';
      if (down > 0) {
        out.append(static_cast<std::size_t>(down), '\n');
      } else {
        AppendVertical(out, down);
      }
      AppendHorizontal(picture, fromColumn1, line, 1, column);
      break;
  }
  picture.x = column;
  picture.y = line;
}

// Only what changes is sent; the full form resets everything else when bold goes off.
void SendAttr(Picture& picture, uint8_t attr) {
  const int held = picture.attr;
  const char fg = static_cast<char>('0' + (attr & 7));
  const char bg = static_cast<char>('0' + ((attr >> 4) & 7));
  const bool bold = (attr & 8) != 0;
  std::string params;
  if (held < 0 || ((held & 8) != 0 && !bold)) {
    params = {'0', ';', '3', fg};
    if (bold) params += ";1";
    params += {';', '4', bg};
  } else {
    auto add = [&params](const std::string& p) {
      if (!params.empty()) params += ';';
      params += p;
    };
    if ((held & 7) != (attr & 7)) add(std::string{'3', fg});
    if (bold && (held & 8) == 0) add("1");
    if (((held >> 4) & 7) != ((attr >> 4) & 7)) add(std::string{'4', bg});
  }
  picture.out += "\x1b[";
  picture.out += params;
  picture.out += 'm';
  picture.attr = attr;
}
