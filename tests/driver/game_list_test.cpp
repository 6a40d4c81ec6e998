#include "driver/game_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(GameList, NamesEveryGameThatFits) {
  EXPECT_EQ(GameListLine({}), "");
  EXPECT_EQ(GameListLine({"BEISPIEL", "KUESTE"}), " Vorhandene Partien: BEISPIEL, KUESTE");
}

TEST(GameList, At79CharactersTheRestBecomesDots) {
  // The lead is 21 characters; seven names of 6 and a last one of 2 make exactly 79.
  std::vector<std::string> games(7, "ABCDEF");
  games.push_back("GH");
  const std::string whole = GameListLine(games);
  EXPECT_EQ(whole.size(), 79u);
  EXPECT_EQ(whole.substr(whole.size() - 4), ", GH");

  // 80: the last name no longer fits, nor does the seventh with the dots behind it.
  games.back() = "GHI";
  EXPECT_EQ(GameListLine(games),
            " Vorhandene Partien: ABCDEF, ABCDEF, ABCDEF, ABCDEF, ABCDEF, ABCDEF, ...");
  EXPECT_LE(GameListLine(games).size(), 79u);
}

TEST(GameList, ANameLongerThanTheLineLeavesOnlyTheDots) {
  EXPECT_EQ(GameListLine({std::string(70, 'X')}), " Vorhandene Partien: ...");
}

}  // namespace
