#include "console/order_line_editor.h"

#include <string>

#include "console/console.h"
#include "console/number_text.h"
#include "console/primitives.h"
#include "state/order_bounds.h"

namespace {

constexpr int32_t kLargestMagnitude = 2147483647;

struct OrderLine {
  int16_t lineLength = 0;  // 0 empty, 1 the sign alone, 1 + n the sign and n digits
  int16_t sign = 0;
  int32_t magnitude = 0;
  bool finished = false;
  bool full = false;  // one more digit could overflow the magnitude
};

void BackspaceAction(OrderLine& line) {
  if (line.lineLength == 1) {
    line.sign = 0;
    line.lineLength = 0;
  } else {
    line.lineLength = static_cast<int16_t>(line.lineLength - 1);
    line.magnitude /= 10;
    line.full = false;
  }
  EraseLastChar();
}

void ClearingAction(OrderLine& line) {
  line.magnitude = 0;
  line.sign = 0;
  line.full = false;
  for (int i = 0; i < line.lineLength; ++i) EraseLastChar();
  line.lineLength = 0;
}

void StartSign(OrderLine& line, int16_t sign) {
  line.sign = sign;
  Write(sign > 0 ? "+" : "-");
  line.lineLength = 1;
}

void TypeDigit(OrderLine& line, int digit, int32_t lowerBound, int32_t upperBound) {
  // A sign and a lone "0": the new digit takes the zero's place, so no leading zero stays.
  if (line.lineLength == 2 && line.magnitude == 0) BackspaceAction(line);
  if (line.full) {
    Beep();
    return;
  }
  if (line.lineLength == 0) StartSign(line, +1);
  const int64_t grown = static_cast<int64_t>(line.magnitude) * 10 + digit;
  const int64_t candidate = line.sign * grown;
  // The magnitude is a 32-bit field whatever the bounds allow.
  if (candidate >= lowerBound && candidate <= upperBound && grown <= kLargestMagnitude) {
    line.magnitude = static_cast<int32_t>(grown);
    line.lineLength = static_cast<int16_t>(line.lineLength + 1);
    Write(std::string(1, static_cast<char>('0' + digit)));
  } else {
    // Dropped like any other refused key: a GM typing from a letter hears that it is missing.
    Beep();
  }
  if (line.magnitude != 0 && kLargestMagnitude / line.magnitude < 10) line.full = true;
}

}  // namespace

void EditOrderLine(int32_t& result, int32_t lowerBound, int32_t upperBound) {
  OrderLine line;
  int32_t order = 0;
  SetInputColours();
  while (!line.finished) {
    BeforeKeyRead();
    // A key without a character arrives as 0, which is refused below; its scan code comes with
    // the next ReadKey and is taken like the character of that code.
    const int key = ReadKey();
    AfterKeyRead();
    const bool empty = line.lineLength == 0;
    if (key >= '0' && key <= '9') {
      TypeDigit(line, key - '0', lowerBound, upperBound);
    } else if (key == '*' && empty) {
      Write(IntText(lowerBound));
      order = lowerBound;
      line.finished = true;
    } else if (key == '/' && empty && lowerBound <= kSlashSale) {
      Write(IntText(kSlashSale));
      order = kSlashSale;
      line.finished = true;
    } else if (key == '-' && empty && lowerBound < 0) {
      StartSign(line, -1);
    } else if (key == '+' && empty && upperBound > 0) {
      StartSign(line, +1);
    } else if (key == kBackspace && !empty) {
      BackspaceAction(line);
    } else if (key == kEnter && line.lineLength >= 2) {
      order = line.sign * line.magnitude;
      line.finished = true;
    } else if (key == kEsc) {
      ClearingAction(line);
    } else {
      Beep();
    }
  }
  SetNormalColours();
  result = order;
}
