#pragma once
// The value a player writes after the colon of a country's line, read with the bounds of the
// order screen: a purchase of at most kPurchaseLimit, a sale of at most the largest sale of the
// holding, "*" for that largest sale and "/" for a sale of 499 where that much may be sold.
// Nothing is shortened: a value beyond its bound is refused, never cut to it.

#include <cstdint>
#include <string>
#include <string_view>

struct OrderValue {
  enum class Kind {
    kEmpty,    // nothing written: no order, and not a filled-in value
    kOrder,    // `order` (0 when "0", "+0", "-0" or "00" was written)
    kRefused,  // `reason` says why, in words for the player (UTF-8)
  };
  Kind kind = Kind::kEmpty;
  int32_t order = 0;
  std::string reason;
};

// Reads a value (UTF-8). Blanks (the non-breaking ones too) around it and between the sign and
// the digits are allowed, not between digits; full-width digits and signs and the dashes that
// autocorrection puts in count as their ASCII forms.
OrderValue ReadOrderValue(std::string_view text, int32_t holding);

// The value with those characters turned into their ASCII forms and every kind of blank into
// " ", for the reading above; bytes that are not UTF-8 stay as they are.
std::string PlainValueText(std::string_view text);
