/*
 * Turns what a player wrote after the colon into an order: above zero a purchase, below zero a
 * sale. PlainValueText first brings the look-alikes of digits, signs and blanks to ASCII, and the
 * form reader uses it for whole lines too. ReadOrderValue then takes "*", "/" or a number with an
 * optional sign, and checks it against the limits and the holding. What it cannot take comes back
 * as a refusal whose German reason quotes the value or amount.
 */
#include "forms/order_value.h"

#include <algorithm>

#include "forms/short_text.h"
#include "state/cp437.h"
#include "state/order_bounds.h"

namespace {

// The character that a code point counts as in a value, or 0 when it stands for itself.
char AsciiForm(long cp) {
  // Full-width digits keep their distance from zero: U+FF13 is 3 above U+FF10 and gives '3'.
  if (cp >= 0xFF10 && cp <= 0xFF19) return static_cast<char>('0' + (cp - 0xFF10));
  if (cp == 0xFF0B) return '+';
  // Hyphens, dashes and the true minus sign all count as a minus, since programs that tidy up
  // typing often replace a plain one.
  if (cp == 0xFF0D || (cp >= 0x2010 && cp <= 0x2015) || cp == 0x2212) return '-';
  if (cp == '\t' || cp == 0xA0 || cp == 0x2007 || cp == 0x202F) return ' ';
  return 0;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

OrderValue Refused(std::string reason) {
  return {OrderValue::Kind::kRefused, 0, std::move(reason)};
}

OrderValue Order(int32_t order) {
  return {OrderValue::Kind::kOrder, order, {}};
}

// A value is named in its reason as written, cut short when it is long.
std::string Quoted(std::string_view text) {
  return "\"" + ShortenedText(text, 40) + "\"";
}

// A number with its digits grouped ("1.000", "1 000", "2,5") is read by people in more than one
// way, so it gets a reason of its own.
bool IsGroupedNumber(std::string_view value) {
  // Takes the separators out and looks at what is left: "+2,5" becomes "+25", a sign and digits,
  // so it is grouped. "1.x" is not, and a value without separators is turned away by the size
  // test.
  std::string digits;
  for (const char c : value) {
    if (c != '.' && c != ',' && c != ' ') digits += c;
  }
  if (digits.size() == value.size()) return false;
  std::string_view rest = digits;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) rest.remove_prefix(1);
  return !rest.empty() && rest.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string NotANumber(std::string_view value) {
  if (IsGroupedNumber(value)) {
    return Quoted(value) +
           " ist keine Anzahl: bitte ohne Punkt, Komma und Leerzeichen schreiben, zum Beispiel "
           "+1000.";
  }
  return Quoted(value) +
         " ist keine Anzahl: erlaubt sind +Anzahl (Kauf), -Anzahl (Verkauf), 0, "
         "* und /.";
}

std::string HoldingText(int32_t holding) {
  return " (Bestand " + std::to_string(holding) + ")";
}

}  // namespace

std::string PlainValueText(std::string_view text) {
  // Runs of ASCII without a tab, most of a reply's text, are their own plain form.
  const auto special = [](char c) { return static_cast<unsigned char>(c) >= 0x80 || c == '\t'; };
  std::string plain;
  plain.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto run = std::find_if(text.begin() + static_cast<long>(i), text.end(), special);
    const auto next = static_cast<std::size_t>(run - text.begin());
    plain.append(text.substr(i, next - i));
    i = next;
    if (i == text.size()) break;
    const std::size_t start = i;
    // `start` is kept because decoding moves `i` past the character; one without an ASCII form is
    // copied whole from there. A tab comes this way too and becomes a blank.
    const long cp = cp437::DecodeUtf8At(text, i);
    if (cp < 0) {
      // A byte that does not decode is kept as it is, and `i` is stepped here so that the loop
      // goes on.
      plain += text[i++];
      continue;
    }
    const char ascii = AsciiForm(cp);
    if (ascii != 0) {
      plain += ascii;
    } else {
      plain.append(text.substr(start, i - start));
    }
  }
  return plain;
}

OrderValue ReadOrderValue(std::string_view text, int32_t holding) {
  const std::string plain = PlainValueText(text);
  const std::string_view value = Trimmed(plain);
  // Nothing written is not the same as a written 0, which goes on to become an order. The calls of
  // front() below also rely on this return.
  if (value.empty()) return {};
  // An amount without a sign, so it is negated to make the order for "*".
  const int32_t largestSale = LargestSale(holding);
  if (value == "*") return Order(-largestSale);
  if (value == "/") {
    // kSlashSale is already an order, below zero, so its amount is -kSlashSale. A "/" is refused
    // when less than that may be sold; it is not cut down to what is there.
    if (largestSale >= -kSlashSale) return Order(kSlashSale);
    return Refused("\"/\" verkauft " + std::to_string(-kSlashSale) +
                   " WE, erlaubt sind hier "
                   "höchstens " +
                   std::to_string(largestSale) + " WE" + HoldingText(holding) + ".");
  }
  std::string_view rest = value;
  // A number without a sign is a purchase. Blanks after a sign are dropped, so "- 50" sells 50,
  // while a second sign fails the digit check below.
  char sign = '+';
  if (rest.front() == '+' || rest.front() == '-') {
    sign = rest.front();
    rest = Trimmed(rest.substr(1));
  }
  if (rest.empty()) return Refused(NotANumber(value));
  for (const char c : rest) {
    if (!IsDigit(c)) return Refused(NotANumber(value));
  }
  // Leading zeros go first so that the length counts only digits that matter: "00000005" becomes
  // "5", and "000" becomes "0".
  const std::size_t first = rest.find_first_not_of('0');
  const std::string_view digits = first == std::string_view::npos ? "0" : rest.substr(first);
  // More digits than the largest purchase has are beyond every bound.
  int32_t magnitude = kPurchaseLimit + 1;
  // Seven digits are at most 9999999, which std::stoi can hold. Longer numbers keep the value just
  // above the purchase limit, which is why the reasons below print `digits` and not `magnitude`.
  if (digits.size() <= 7) magnitude = std::stoi(std::string(digits));
  if (sign == '-') {
    if (magnitude > largestSale) {
      return Refused("Verkauf von " + ShortenedText(digits, 20) + " WE, erlaubt sind höchstens " +
                     std::to_string(largestSale) + " WE" + HoldingText(holding) +
                     ", nie mehr als " + std::to_string(kSaleLimit) + ".");
    }
    // "-0" ends here as an order of 0, the same as "0".
    return Order(-magnitude);
  }
  if (magnitude > kPurchaseLimit) {
    return Refused("Kauf von " + ShortenedText(digits, 20) + " WE, erlaubt sind höchstens " +
                   std::to_string(kPurchaseLimit) + " WE.");
  }
  return Order(magnitude);
}
