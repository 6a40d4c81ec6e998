#pragma once
// Small game states for the market tests.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "state/game_state.h"
#include "state/run_end.h"

// A country with a rate and centres, the others left empty.
inline Country& SetCountry(int c, int32_t rate, int32_t centres, std::string_view name = "Land") {
  Country& country = CountryAt(c);
  country.name = std::string(name);
  country.rate = rate;
  country.centres = centres;
  return country;
}

// Runs step, which must stop the run with an error that names `what`.
// Holding or order of player p for country c.
inline int32_t& HoldingOf(int p, int c) {
  return PlayerAt(p).holdings[static_cast<std::size_t>(c)];
}
inline int32_t& OrderOf(int p, int c) {
  return PlayerAt(p).orders[static_cast<std::size_t>(c)];
}

inline void ExpectErrorStop(const std::function<void()>& step, std::string_view what) {
  try {
    step();
    ADD_FAILURE() << "no error stop for " << what;
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exitCode, kExitError);
    EXPECT_NE(end.message.find(what), std::string::npos) << end.message;
  }
}
