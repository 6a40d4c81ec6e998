#include "gamefile/game_file_lookup.h"

#include <gtest/gtest.h>

#include <string>

#include "file_test_support.h"
#include "gamefile/file_names.h"

namespace {

using GameFileLookupTest = FileTest;

// Another game of the same name length beside the one asked for is no other spelling of it:
// only a name that differs in upper and lower case alone stands for the game.
TEST_F(GameFileLookupTest, OnlyAnotherCaseOfTheNameFindsTheGame) {
  PutFile("BSP.DAT", "x");
  PutFile("M\xc3\x9cN.DAT", "x");  // "MÜN.DAT" as the file system spells it
  struct Case {
    const char* typed;  // code page 437
    bool found;
    const char* baseName;  // as the run then names its files
  };
  const Case cases[] = {
      {"BSP", true, "BSP"},    {"bsp", true, "BSP"},       {"bSp", true, "BSP"},
      {"XYZ", false, "XYZ"},   {"BSQ", false, "BSQ"},      {"BS", false, "BS"},
      {"BSPX", false, "BSPX"}, {"m\x81n", true, "M\x9aN"}, {"MUN", false, "MUN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ForgetGameFileSpelling();
    std::string baseName = c.typed;
    EXPECT_EQ(FindGameFile(baseName), c.found);
    EXPECT_EQ(baseName, c.baseName);
  }
  ForgetGameFileSpelling();
}

}  // namespace
