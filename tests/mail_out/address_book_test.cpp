// NAME.ADR: the lines placed against the players of the game, and what the closing screen says
// about those that could not be used.

#include "mail_out/address_book.h"

#include <gtest/gtest.h>

#include "state/cp437.h"
#include "state/game_state.h"

namespace {

// Checks how the lines of an address file are matched with the players of the global game and how
// unusable lines are reported. ReadAddressBook sorts the text into a sender, a web address,
// recipients by player number and unused lines; AddressScreenLines words the last of these for the
// console, with the players who have no address. SetUpPlayers has to run before the reading, which
// looks up pseudonyms in the game. Its names are chosen for the hard cases: an umlaut, quotes and
// a control character, one name that begins another, and two that are equal.
void SetUpPlayers() {
  ResetGameState();
  game.numPlayers = 6;
  PlayerAt(1).pseudonym = std::string("Jörg Müller"_cp);
  PlayerAt(2).pseudonym = "A\"<B>\x01";
  PlayerAt(3).pseudonym = "Ahab";
  PlayerAt(4).pseudonym = "Ahab Jr";
  PlayerAt(5).pseudonym = "Zwilling";
  PlayerAt(6).pseudonym = "Zwilling";
}

TEST(AddressBook, PlacesEveryKindOfLine) {
  SetUpPlayers();
  // The text mixes CR LF with LF, starts with a byte order mark and has a comment and an empty
  // line, none of which may end up among the unused lines. The literal is split after \xBC because
  // the c of "cher" would be read as a hex digit.
  const AddressBook book = ReadAddressBook(
      "\xEF\xBB\xBF# Adressen der Partie\r\n"
      "\r\n"
      "Von: Hans Spielleiter <gm@b\xC3\xBC"
      "cher.example>\r\n"
      "J\xC3\xB6rg M\xC3\xBCller <joerg@example.de>\r\n"
      "A\"<B>\xE2\x98\xBA <ab@example.org>\n"
      "Ahab Jr <junior@example.org>\n"
      "  3:  Kapitaen Ahab <ahab@example.org>, ahab2@example.org  \n"
      "web: https://example.org/spiele/bsp/\n"
      "2: second@example.org\n");
  // The third field is the host in ASCII: "bücher.example" becomes "xn--bcher-kva.example", while
  // the address keeps its umlaut.
  EXPECT_EQ(book.sender,
            (Mailbox{"Hans Spielleiter", "gm@bücher.example", "xn--bcher-kva.example"}));
  EXPECT_EQ(book.web, "https://example.org/spiele/bsp/");
  EXPECT_EQ(book.recipients[1],
            std::vector<Mailbox>({{"Jörg Müller", "joerg@example.de", "example.de"}}));
  // A pseudonym line names the player with the pseudonym as the console shows it; a number
  // line keeps the name that the game master wrote.
  EXPECT_EQ(book.recipients[2], std::vector<Mailbox>({{"A\"<B>☺", "ab@example.org", "example.org"},
                                                      {"", "second@example.org", "example.org"}}));
  EXPECT_EQ(book.recipients[3],
            std::vector<Mailbox>({{"Kapitaen Ahab", "ahab@example.org", "example.org"},
                                  {"", "ahab2@example.org", "example.org"}}));
  // "Ahab" is the beginning of "Ahab Jr", so the whole name has to match, or this address would go
  // to player 3.
  EXPECT_EQ(book.recipients[4],
            std::vector<Mailbox>({{"Ahab Jr", "junior@example.org", "example.org"}}));
  EXPECT_TRUE(book.unused.empty());
  EXPECT_TRUE(HasAddress(book, 1));
  EXPECT_FALSE(HasAddress(book, 5));
  // Numbers outside 1 to numPlayers are answered with false, so a caller may ask about them.
  EXPECT_FALSE(HasAddress(book, 0));
  EXPECT_FALSE(HasAddress(book, 7));
}

TEST(AddressBook, TakesAControlCharacterAsItselfToo) {
  SetUpPlayers();
  const AddressBook book = ReadAddressBook("A\"<B>\x01 <ab@example.org>\n");
  ASSERT_EQ(book.recipients[2].size(), 1u);
  EXPECT_EQ(book.recipients[2][0].address, "ab@example.org");
  // The raw byte 0x01 finds the player just as the symbol does, and the name is stored as the
  // symbol in both cases.
  EXPECT_EQ(book.recipients[2][0].name, "A\"<B>☺");
}

TEST(AddressBook, AControlCharacterInANameShownIsABlank) {
  SetUpPlayers();
  const AddressBook book = ReadAddressBook(
      "1: \"Khan\rBcc: v@example.org\" <khan@example.org>\n"
      "2: \"Esc\x1b[2J \xc2\x85Next\" <esc@example.org>\n");
  ASSERT_EQ(book.recipients[1].size(), 1u);
  // A lone CR does not end the line of the file. Within the name it becomes a blank, as a line
  // break there would start a new header when the name is written into a mail.
  EXPECT_EQ(book.recipients[1][0].name, "Khan Bcc: v@example.org");
  EXPECT_EQ(book.recipients[1][0].address, "khan@example.org");
  ASSERT_EQ(book.recipients[2].size(), 1u);
  // ESC gives one blank. The two before "Next" are the blank already there and U+0085, a control
  // character of two bytes that is replaced as one.
  EXPECT_EQ(book.recipients[2][0].name, "Esc [2J  Next");
}

TEST(AddressBook, SetsAsideEveryLineItCannotUse) {
  SetUpPlayers();
  const AddressBook book = ReadAddressBook(
      "Kapitän Nemo <nemo@example.org>\n"      // 1: nobody of the game
      "7: sieben@example.org\n"                // 2: no player 7
      "3: kaputt\n"                            // 3: no address
      "Ahab ahab@example.org\n"                // 4: Ahab, but no angle brackets
      "Zwilling <z@example.org>\n"             // 5: two players
      "Von: GM <gm@example.org>\n"             // 6: the sender
      "Von: Noch einer <zwei@example.org>\n"   // 7: a second sender
      "Web: ftp://example.org/\n"              // 8: not a web address
      "J\xF6rg <j@example.org>\n"              // 9: Latin-1, not UTF-8
      "Ahab <a@example.org, b@example.org>\n"  // 10: not one address
      "Web: https://example.org/a b\n"         // 11: a blank in it
      "Web: https://\n");                      // 12: no server
  EXPECT_EQ(book.sender.address, "gm@example.org");
  // Three Web lines fail and leave the field empty. A refused one does not take the place, so the
  // later ones are reported as bad addresses and not as repeated.
  EXPECT_EQ(book.web, "");
  const std::vector<std::pair<int, AddressProblem>> expected = {
      {1, AddressProblem::kNoPlayer},    {2, AddressProblem::kNoPlayer},
      {3, AddressProblem::kBadAddress},  {4, AddressProblem::kBadAddress},
      {5, AddressProblem::kTwoPlayers},  {7, AddressProblem::kRepeated},
      {8, AddressProblem::kBadAddress},  {9, AddressProblem::kNotUtf8},
      {10, AddressProblem::kBadAddress}, {11, AddressProblem::kBadAddress},
      {12, AddressProblem::kBadAddress},
  };
  // The sizes have to agree before the loop, which indexes both lists with the same i.
  ASSERT_EQ(book.unused.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(book.unused[i].line, expected[i].first) << i;
    EXPECT_EQ(book.unused[i].problem, expected[i].second) << i;
  }
  EXPECT_EQ(book.unused[0].text, "Kapitän Nemo <nemo@example.org>");
  for (int p = 1; p <= 6; ++p) EXPECT_FALSE(HasAddress(book, p)) << p;
}

TEST(AddressBook, TellsTheClosingScreenWhatItCouldNotUse) {
  SetUpPlayers();
  // Empty lines count in the numbering, so the second Von line is number 7. It holds no address
  // either, but is reported as repeated, since a sender is already set.
  const AddressBook book = ReadAddressBook(
      "Käpt'n Nemo <nemo@x.org>\n"
      "3: kaputt\n"
      "Zwilling <z@example.org>\n"
      "J\xF6rg <j@example.org>\n"
      "\n"
      "Von: GM <gm@example.org>\n"
      "Von: " +
      std::string(100, 'x') +
      "\n"
      "Ahab Jr <junior@example.org>\n");
  const std::vector<std::string> lines = AddressScreenLines(book, "BSP.ADR");
  const std::vector<std::string> expected = {
      std::string(" BSP.ADR, Zeile 1: kein Spieler dieser Partie: \"Käpt'n Nemo <nemo@x.org>\""_cp),
      std::string(" BSP.ADR, Zeile 2: keine gültige Adresse: \"3: kaputt\""_cp),
      // Cut to fit the screen's line.
      std::string(" BSP.ADR, Zeile 3: mehrere Spieler heißen so, bitte die Nummer: \"Zwilling "
                  "<...\""_cp),
      " BSP.ADR, Zeile 4: kein UTF-8-Text",
      " BSP.ADR, Zeile 7: doppelt, nicht benutzt: \"Von: " + std::string(26, 'x') + "...\"",
      std::string(" Ohne Adresse, keine Mail: 1 (Jörg Müller), 2 (A\"<B>\x01), 3 (Ahab), "
                  "5 (Zwilling),"_cp),
      "   6 (Zwilling)",
  };
  EXPECT_EQ(lines, expected);
  // The lines are in code page 437, one byte per character, so size() is the width in columns.
  for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
}

TEST(AddressBook, WithoutAVonLineNoMailIsWritten) {
  SetUpPlayers();
  game.numPlayers = 1;
  // BEL and backspace act on the console and become question marks, whereas the 0x01 of player 2
  // in the test above is passed on as it is.
  PlayerAt(1).pseudonym = "Klin\x07gel\x08";
  const AddressBook book = ReadAddressBook("Von: nur ein Name\n1: eins@example.org\n");
  EXPECT_EQ(book.sender.address, "");
  // Player 1 has an address, so nobody is listed as lacking one; the missing sender alone is what
  // stops the mails.
  EXPECT_EQ(AddressScreenLines(book, "BSP.ADR"),
            std::vector<std::string>(
                {std::string(" BSP.ADR, Zeile 1: keine gültige Adresse: \"Von: nur ein Name\""_cp),
                 std::string(" BSP.ADR: keine gültige Von-Zeile, darum keine Mail."_cp)}));
  // A name that would ring the bell or move the cursor on the screen does neither.
  const AddressBook none = ReadAddressBook("Von: GM <gm@example.org>\n");
  EXPECT_EQ(AddressScreenLines(none, "BSP.ADR"),
            std::vector<std::string>({" Ohne Adresse, keine Mail: 1 (Klin?gel?)"}));
}

}  // namespace
