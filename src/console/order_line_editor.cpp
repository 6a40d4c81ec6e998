#include "console/order_line_editor.h"

#include <string>

#include "console/console.h"
#include "console/number_text.h"
#include "console/primitives.h"
#include "state/cp437.h"
#include "state/order_bounds.h"

namespace {

constexpr int32_t kLargestMagnitude = 2147483647;

struct OrderLine {
  int16_t lineLength = 0;  // 0 empty, 1 the sign alone, 1 + n the sign and n digits
  int16_t sign = 0;
  int32_t magnitude = 0;
  bool finished = false;
  bool full = false;  // one more digit could overflow the magnitude
  // A "-" was refused on the empty line: a digit would make a purchase of the sale the GM
  // meant, so digits wait for "+" or Esc.
  bool saleRefused = false;
};

// Why a key was refused; the texts stand on the reason line (code page 437).
std::string NoHolding() {
  return std::string(" Verkauf nicht möglich: kein Bestand"_cp);
}
std::string AtMost(int32_t amount, bool sale) {
  return std::string(" höchstens "_cp) + IntText(amount) + (sale ? " verkaufbar" : " kaufbar");
}
std::string OnlyOnEmptyLine(char key) {
  return std::string(" \"") + key + std::string("\" nur auf leerer Zeile (<Esc> löscht sie)"_cp);
}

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
  line.saleRefused = false;
  for (int i = 0; i < line.lineLength; ++i) EraseLastChar();
  line.lineLength = 0;
}

void StartSign(OrderLine& line, int16_t sign) {
  line.sign = sign;
  Write(sign > 0 ? "+" : "-");
  line.lineLength = 1;
  line.saleRefused = false;
}

// The reason of a digit dropped at the bound of its side.
std::string DroppedDigit(const OrderLine& line, int32_t lowerBound, int32_t upperBound) {
  if (line.sign < 0) {
    const int64_t most = -static_cast<int64_t>(lowerBound);
    return AtMost(static_cast<int32_t>(most > kLargestMagnitude ? kLargestMagnitude : most), true);
  }
  return AtMost(upperBound < 0 ? 0 : upperBound, false);
}

// Gives the reason when the digit is dropped, or nothing when it is taken.
std::string TypeDigit(OrderLine& line, int digit, int32_t lowerBound, int32_t upperBound) {
  if (line.saleRefused) {
    return NoHolding() + "; ein Kauf beginnt mit \"+\"";
  }
  // A sign and a lone "0": the new digit takes the zero's place, so no leading zero stays.
  if (line.lineLength == 2 && line.magnitude == 0) BackspaceAction(line);
  if (line.full) return DroppedDigit(line, lowerBound, upperBound);
  if (line.lineLength == 0) StartSign(line, +1);
  const int64_t grown = static_cast<int64_t>(line.magnitude) * 10 + digit;
  const int64_t candidate = line.sign * grown;
  std::string reason;
  // The magnitude is a 32-bit field whatever the bounds allow.
  if (candidate >= lowerBound && candidate <= upperBound && grown <= kLargestMagnitude) {
    line.magnitude = static_cast<int32_t>(grown);
    line.lineLength = static_cast<int16_t>(line.lineLength + 1);
    Write(std::string(1, static_cast<char>('0' + digit)));
  } else {
    reason = DroppedDigit(line, lowerBound, upperBound);
  }
  if (line.magnitude != 0 && kLargestMagnitude / line.magnitude < 10) line.full = true;
  return reason;
}

// Acts on one key; gives the reason when it is refused, or nothing when it is taken.
std::string TakeKey(OrderLine& line, int key, int32_t lowerBound, int32_t upperBound,
                    int32_t& order) {
  const bool empty = line.lineLength == 0;
  if (key >= '0' && key <= '9') return TypeDigit(line, key - '0', lowerBound, upperBound);
  switch (key) {
    case '*':
      if (!empty) return OnlyOnEmptyLine('*');
      Write(IntText(lowerBound));
      order = lowerBound;
      line.finished = true;
      return {};
    case '/':
      if (!empty) return OnlyOnEmptyLine('/');
      if (lowerBound > kSlashSale) {
        return lowerBound >= 0
                   ? std::string(" \"/\" nicht möglich: kein Bestand"_cp)
                   : std::string(" \"/\" nicht möglich:"_cp) + AtMost(-lowerBound, true);
      }
      Write(IntText(kSlashSale));
      order = kSlashSale;
      line.finished = true;
      return {};
    case '-':
    case '+': {
      if (!empty) return std::string(" Vorzeichen nur am Anfang der Zeile"_cp);
      const bool sale = key == '-';
      if (sale ? lowerBound >= 0 : upperBound <= 0) {
        if (sale) line.saleRefused = true;
        return sale ? NoHolding() : std::string(" Kauf nicht möglich"_cp);
      }
      StartSign(line, sale ? -1 : +1);
      return {};
    }
    case kBackspace:
      if (empty) return std::string(" Die Zeile ist leer"_cp);
      BackspaceAction(line);
      return {};
    case kEnter:
      if (line.lineLength < 2) return std::string(" Erst eine Zahl eingeben, dann <Return>"_cp);
      order = line.sign * line.magnitude;
      line.finished = true;
      return {};
    case kEsc:
      ClearingAction(line);
      return {};
    default:
      return std::string(
          " Taste nicht erlaubt: Ziffern, + - * /, <Esc>, <Rückschritt>, <Return>"_cp);
  }
}

// The reason of a refused key stands on the order screen's free line below the help, in the
// normal colours, until the next key that is taken; the cursor stays in the field. A field on
// that line itself (no order screen puts one there) keeps its line, and the reason goes below.
constexpr int kReasonLine = 24;

void PutReasonLine(const std::string& reason) {
  const int column = WhereX();
  const int row = WhereY();
  SetNormalColours();
  GotoXY(1, row == kReasonLine ? kReasonLine + 1 : kReasonLine);
  Write(reason);
  ClearToEndOfLine();
  GotoXY(column, row);
  SetInputColours();
}

}  // namespace

void EditOrderLine(int32_t& result, int32_t lowerBound, int32_t upperBound) {
  OrderLine line;
  int32_t order = 0;
  bool reasonShown = false;
  SetInputColours();
  while (!line.finished) {
    BeforeKeyRead();
    // A key without a character arrives as 0, which is refused below; its scan code comes with
    // the next ReadKey and is taken like the character of that code.
    const int key = ReadKey();
    AfterKeyRead();
    const std::string reason = TakeKey(line, key, lowerBound, upperBound, order);
    if (!reason.empty()) {
      Beep();
      PutReasonLine(reason);
      reasonShown = true;
    } else if (reasonShown) {
      PutReasonLine({});
      reasonShown = false;
    }
  }
  SetNormalColours();
  result = order;
}
