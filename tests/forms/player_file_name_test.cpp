// The names of a player's files: number, pseudonym in plain letters and digits.

#include "forms/player_file_name.h"

#include <gtest/gtest.h>

#include "state/cp437.h"

namespace {

TEST(PlayerFileStem, SpellsThePseudonymInPlainLettersAndDigits) {
  const struct {
    int player;
    std::string pseudonym;  // code page 437
    std::string stem;
  } cases[] = {
      {3, std::string("Jörg Müller"_cp), "03-Joerg-Mueller"},
      {12, std::string("ÄÖÜ äöüß"_cp), "12-AeOeUe-aeoeuess"},
      {1, "A\"<B>\x01", "01-A-B"},
      {20, "Ahab", "20-Ahab"},
      {7, "007 James", "07-007-James"},
      {2, "--x--y..z  ", "02-x-y-z"},
      {2, std::string("Zoë & Ärger"_cp), "02-Zo-Aerger"},
      {4, "", "04-Spieler"},
      {4, "   ", "04-Spieler"},
      {4, "<>\"\t\x01", "04-Spieler"},
      {4, std::string("éèê"_cp), "04-Spieler"},
      {5, std::string(45, 'a'), "05-" + std::string(40, 'a')},
      // Cut after 40 characters, the dash that would end the name goes as well.
      {6, std::string(39, 'b') + " cd", "06-" + std::string(39, 'b')},
      {6, std::string(38, 'b') + std::string("ß"_cp), "06-" + std::string(38, 'b') + "ss"},
      {6, std::string(39, 'b') + std::string("ß"_cp), "06-" + std::string(39, 'b') + "s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlayerFileStem(c.player, c.pseudonym), c.stem) << cp437::ToUtf8(c.pseudonym);
  }
}

TEST(MailFileName, IsTheStemWithItsExtension) {
  EXPECT_EQ(MailFileName(3, std::string("Jörg Müller"_cp)), "03-Joerg-Mueller.eml");
}

}  // namespace
