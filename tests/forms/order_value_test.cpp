// A value after a country's colon, read with the order screen's bounds and never shortened.

#include <gtest/gtest.h>

#include <string>

#include "forms/order_value.h"

namespace {

using Kind = OrderValue::Kind;

// The holding bounds what can be sold. In the order, a purchase is positive and a sale negative;
// an empty field also has order 0, so only the kind tells it from a written 0.
struct Case {
  std::string text;
  int32_t holding;
  Kind kind;
  int32_t order;
};

TEST(OrderValue, ReadsWhatTheOrderScreenTakes) {
  // "*" sells the whole holding but at most 500: 37 gives -37 and 800 gives -500. "/" sells
  // exactly 499 and needs that many, so 499 and 800 both give -499.
  const Case cases[] = {
      {"", 100, Kind::kEmpty, 0},
      {"   \t", 100, Kind::kEmpty, 0},
      {"0", 100, Kind::kOrder, 0},
      {"+0", 100, Kind::kOrder, 0},
      {"-0", 0, Kind::kOrder, 0},
      {"00", 100, Kind::kOrder, 0},
      {"7", 0, Kind::kOrder, 7},
      {"+200", 0, Kind::kOrder, 200},
      {" + 200 ", 0, Kind::kOrder, 200},
      {"007", 0, Kind::kOrder, 7},
      {"+1000000", 0, Kind::kOrder, 1000000},
      {"-50", 100, Kind::kOrder, -50},
      {"- 3", 3, Kind::kOrder, -3},
      {"-500", 800, Kind::kOrder, -500},
      {"*", 800, Kind::kOrder, -500},
      {"*", 37, Kind::kOrder, -37},
      {"*", 0, Kind::kOrder, 0},
      {"/", 499, Kind::kOrder, -499},
      {"/", 800, Kind::kOrder, -499},
      // Full-width digits and signs, the dashes of autocorrection, a non-breaking space.
      {"\uff0b\uff11\uff12", 0, Kind::kOrder, 12},
      {"\uff0d\uff15", 10, Kind::kOrder, -5},
      {"\u2013 5", 10, Kind::kOrder, -5},
      {"\u2212"
       "5",
       10, Kind::kOrder, -5},
      {"\u2010"
       "5",
       10, Kind::kOrder, -5},
      {"\u2015"
       "5",
       10, Kind::kOrder, -5},
      {"\u00a0-5\u00a0", 10, Kind::kOrder, -5},
  };
  for (const Case& c : cases) {
    const OrderValue value = ReadOrderValue(c.text, c.holding);
    EXPECT_EQ(value.kind, c.kind) << c.text;
    EXPECT_EQ(value.order, c.order) << c.text;
  }
}

TEST(OrderValue, RefusesWhatItCannotTakeAsWrittenAndSaysWhy) {
  // An empty reason means that the wording is not compared; the value must still be refused with
  // some text.
  struct Refusal {
    std::string text;
    int32_t holding;
    std::string reason;
  } cases[] = {
      {"+1.000", 0,
       "\"+1.000\" ist keine Anzahl: bitte ohne Punkt, Komma und Leerzeichen schreiben, zum "
       "Beispiel +1000."},
      {"1,5", 0, ""},
      {"1 000", 0, ""},
      {"+5 WE", 0,
       "\"+5 WE\" ist keine Anzahl: erlaubt sind +Anzahl (Kauf), -Anzahl (Verkauf), 0, * und /."},
      {"fünf", 0, ""},
      {"-", 10, ""},
      {"+-5", 10, ""},
      {"5-", 10, ""},
      {"**", 10, ""},
      {"0x10", 10, ""},
      {"\u2014", 10, ""},
      {"+1000001", 0, "Kauf von 1000001 WE, erlaubt sind höchstens 1000000 WE."},
      {"99999999999999999999", 0, ""},
      {"-7", 3, "Verkauf von 7 WE, erlaubt sind höchstens 3 WE (Bestand 3), nie mehr als 500."},
      {"-501", 800, ""},
      {"-1", 0, ""},
      {"/", 498, "\"/\" verkauft 499 WE, erlaubt sind hier höchstens 498 WE (Bestand 498)."},
      {"/", 0, ""},
  };
  // Several cases lie just past a limit: 1000001 is one over the largest purchase, -501 one over
  // the largest sale, and "/" with 498 held is one short of its 499. The number of twenty nines
  // does not fit 32 or 64 bits and must be refused, not wrapped into a valid order.
  for (const Refusal& c : cases) {
    const OrderValue value = ReadOrderValue(c.text, c.holding);
    EXPECT_EQ(value.kind, Kind::kRefused) << c.text;
    EXPECT_FALSE(value.reason.empty()) << c.text;
    if (!c.reason.empty()) {
      EXPECT_EQ(value.reason, c.reason);
    }
  }
  // A value of any length is named cut short.
  EXPECT_EQ(ReadOrderValue(std::string(100000, '9'), 0).reason,
            "Kauf von 99999999999999999... WE, erlaubt sind höchstens 1000000 WE.");
  // The quoted input keeps 37 characters, the ä and 36 x, before the dots. Searching back from
  // position 0 compares the start of the message only, so the hint that follows is left open.
  EXPECT_EQ(ReadOrderValue("ä" + std::string(100000, 'x'), 0)
                .reason.rfind("\"ä" + std::string(36, 'x') + "...\" ist keine Anzahl", 0),
            0u);
  // A sale is bounded by 500 also with a larger holding, and named with both.
  EXPECT_EQ(ReadOrderValue("-501", 800).reason,
            "Verkauf von 501 WE, erlaubt sind höchstens 500 WE (Bestand 800), nie mehr als 500.");
}

}  // namespace
