// The secret's file and the Kennung: a new secret reads back, and a Kennung names its player and
// turn under its own game's secret only.

#include <gtest/gtest.h>

#include <string>

#include "form_test_game.h"
#include "forms/kennung.h"

namespace {

// Each call of NewSecretFileBytes draws its own key, so two files read in a row must differ. The
// keys are compared as ReadSecretFile returns them, not as text in the file.
TEST(FormSecretFile, ANewSecretReadsBackAndIsNewEveryTime) {
  const std::string bytes = NewSecretFileBytes();
  EXPECT_EQ(bytes.rfind("torvel-Schluessel 1\r\n", 0), 0u);
  // Where plain char is signed, a byte from 0x80 up is negative and would pass the comparison. The
  // cast makes it 128 or more, so it fails as intended.
  for (const char c : bytes) EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80) << "ASCII only";
  FormSecret first;
  ASSERT_TRUE(ReadSecretFile(bytes, first));
  FormSecret second;
  ASSERT_TRUE(ReadSecretFile(NewSecretFileBytes(), second));
  EXPECT_NE(first.key, second.key);
  // Guards against a reader that reports success but leaves the key as a default FormSecret has
  // it.
  EXPECT_NE(first.key, FormSecret().key);
  // The same file saved by an editor with LF line ends and a comment of the GM's own.
  std::string edited;
  // Dropping each CR turns CR LF into LF. The comment is added after the key line, so the reader
  // must also skip a # line at the end.
  for (const char c : bytes) {
    if (c != '\r') edited += c;
  }
  edited += "# kopiert am 3.4.\n";
  FormSecret again;
  ASSERT_TRUE(ReadSecretFile(edited, again));
  EXPECT_EQ(again.key, first.key);
}

TEST(FormSecretFile, WhatIsNotASecretsFileIsRefused) {
  // 64 hex digits make a key of 32 bytes, and two digits "aa" give the byte 0xaa that is checked
  // at the end.
  const std::string key(64, 'a');
  // Apart from the empty file, each text breaks one rule: no header, another number in it, no key,
  // 63 digits, 65 digits, a g among 64 digits, two keys.
  const std::string cases[] = {
      "",
      key + "\r\n",
      "torvel-Schluessel 2\r\n" + key + "\r\n",
      "torvel-Schluessel 1\r\n",
      "torvel-Schluessel 1\r\n" + key.substr(1) + "\r\n",
      "torvel-Schluessel 1\r\n" + key + "a\r\n",
      "torvel-Schluessel 1\r\n" + key.substr(1) + "g\r\n",
      "torvel-Schluessel 1\r\n" + key + "\r\n" + key + "\r\n",
  };
  for (const std::string& bytes : cases) {
    FormSecret secret;
    EXPECT_FALSE(ReadSecretFile(bytes, secret)) << bytes;
  }
  FormSecret secret;
  EXPECT_TRUE(ReadSecretFile("torvel-Schluessel 1\n\n  " + key + " \n", secret));
  EXPECT_EQ(secret.key[0], 0xaa);
}

TEST(Kennung, NamesPlayerAndTurnAndOnlyTheSecretMakesIt) {
  const FormSecret secret = TestSecret();
  const std::string kennung = KennungOf(secret, 3, 1905, 2);
  ASSERT_EQ(kennung.size(), std::string("3-1905-2-").size() + 12);
  EXPECT_EQ(kennung.rfind("3-1905-2-", 0), 0u);
  // The search starts at 9, behind the nine characters of "3-1905-2-", whose dashes are not hex
  // digits.
  EXPECT_EQ(kennung.find_first_not_of("0123456789abcdef", 9), std::string::npos);
  EXPECT_EQ(KennungOf(secret, 3, 1905, 2), kennung);
  // Another player, turn or secret gives another hash.
  const std::string hash = kennung.substr(9);
  // Only the part behind the prefix is compared. The prefixes differ anyway, so whole texts would
  // be unequal even if the hash ignored the player or the turn.
  EXPECT_NE(KennungOf(secret, 4, 1905, 2).substr(9), hash);
  EXPECT_NE(KennungOf(secret, 3, 1905, 1).substr(9), hash);
  EXPECT_NE(KennungOf(secret, 3, 1906, 2).substr(9), hash);
  EXPECT_NE(KennungOf(TestSecret(2), 3, 1905, 2), kennung);
}

TEST(Kennung, TellsWhoseFormItIs) {
  const FormSecret secret = TestSecret();
  using Kind = KennungOwner::Kind;
  const std::string mine = KennungOf(secret, 3, 1905, 2);
  std::string upper = mine;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string forged = mine;
  // The text keeps a valid form, but the hash was made for player 3, so it must not pass for
  // player 2.
  forged[0] = '2';  // another player's number with this player's hash
  struct Case {
    std::string text;
    Kind kind;
    int player;
  } cases[] = {
      {mine, Kind::kThisTurn, 3},
      {"  " + mine + " ", Kind::kThisTurn, 3},
      {upper, Kind::kThisTurn, 3},
      {KennungOf(secret, 1, 1905, 1), Kind::kOtherTurn, 1},
      {KennungOf(secret, 2, -3, 5), Kind::kOtherTurn, 2},
      {forged, Kind::kNobody, 0},
      {KennungOf(TestSecret(9), 3, 1905, 2), Kind::kNobody, 0},
      {KennungOf(secret, 4, 1905, 2), Kind::kNobody, 0},  // beyond the game's three players
      {mine + "0", Kind::kNobody, 0},
      {mine.substr(0, mine.size() - 1), Kind::kNobody, 0},
      {"3-1905-2", Kind::kNobody, 0},
      {"", Kind::kNobody, 0},
      {"x" + mine, Kind::kNobody, 0},
  };
  for (const Case& c : cases) {
    const KennungOwner owner = WhoseKennung(c.text, secret, 1905, 2, 3);
    EXPECT_EQ(owner.kind, c.kind) << c.text;
    EXPECT_EQ(owner.player, c.player) << c.text;
  }
  // A negative year puts a minus sign next to the separating dashes, and the reader has to tell
  // them apart to return -3 and 5.
  const KennungOwner old = WhoseKennung(KennungOf(secret, 2, -3, 5), secret, 1905, 2, 3);
  EXPECT_EQ(old.year, -3);
  EXPECT_EQ(old.season, 5);
}

}  // namespace
