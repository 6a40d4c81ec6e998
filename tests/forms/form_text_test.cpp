// The order form as a player receives it: its layout for a plain game, and the rules of its
// lines (width, line ends that mail programs keep apart, only the lines to fill ending in a
// colon) for any texts a game file can hold.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "form_test_game.h"
#include "forms/form_lines.h"
#include "forms/form_reader.h"
#include "forms/form_text.h"
#include "state/cp437.h"

namespace {

// Checks the form as text, first against exact expected lines for the small test game and then by
// rules for random game data. FormLines gives CP437 lines, which are turned into UTF-8 where they
// are compared with literals or handed to the reader, while FormText gives the whole form with
// CRLF line ends. In the random test HostileText fills the global game, CheckRules examines the
// lines, and FindForms must read them back. StartFormTestGame resets that global before each form
// is made, so no test depends on another's data.
std::string WithCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Amounts are stored in hundredths, so a rate of 150 shows as 1.50 and cash of 44600 as 446.00.
// Land 3 has no centres and gets no line, while the others keep their numbers.
TEST(FormText, AFormShowsTheTurnThePlayerAndEveryCountryThatTakesOrders) {
  StartFormTestGame();
  const FormSecret secret = TestSecret();
  const std::string kennung = KennungOf(secret, 3, 1905, 2);
  EXPECT_EQ(FormText(3, "12.04.2003", secret),
            WithCrLf({
                "torvel-Zugformular 1",
                "Partie: Beispiel",
                "Zug: 1905-2 (Herbst 1905), Abgabe bis 12.04.2003.",
                "Spieler 3: Cora",
                "Kennung: " + kennung,
                "Bargeld: 446.00 Kj",
                "# Die Zahl in dieselbe Zeile, hinter den Doppelpunkt.",
                "# +Anzahl kauft (bis 1000000 WE).",
                "# -Anzahl verkauft (bis 500 WE, nie mehr als den Bestand).",
                "# * verkauft so viel wie möglich.",
                "# / verkauft 499 WE (ab einem Bestand von 499).",
                "# 0 heißt kein Handel mit diesem Land.",
                "# Ein Formular ohne jede Zahl gilt nicht.",
                "Land 1, England (Pfund, Kurs 1.50, Bestand 100):",
                "Land 2, Frankreich (Franc, Kurs 1.20, Bestand 0):",
                "Land 4, Italien (Lira, Kurs 0.90, Bestand 499):",
                "Ende des Zugformulars",
            }));
}

TEST(FormText, WithoutADeadlineTheTurnLineEndsAfterTheSeason) {
  StartFormTestGame();
  const std::vector<std::string> lines = FormLines(1, "", TestSecret());
  // The deadline's comma, text and full stop all disappear with it.
  EXPECT_EQ(lines[2], "Zug: 1905-2 (Herbst 1905)");
}

TEST(FormText, WhatDoesNotFitGoesOnCommentLinesOfItsOwn) {
  StartFormTestGame();
  // With this currency and a rate of 1234.56 the details no longer fit beside the name, so they
  // move to comment lines and the fill line keeps "Land 1, England:".
  SetCountry(1, "England", "Pfund Sterling der Krone", 123456, 3);
  // This name is itself too long, so it moves to the comment lines too and the fill line is just
  // "Land 2:". The number has to stay there, as it ties the value to its country.
  SetCountry(2, "Vereinigtes Königreich von Großbritannien und Nordirland"_cp, "Pfund", 150, 3);
  PlayerAt(1).holdings[1] = 1000000;
  std::vector<std::string> lines;
  for (const std::string& line : FormLines(1, "", TestSecret())) {
    lines.push_back(cp437::ToUtf8(line));
  }
  // After the header's six lines and the seven of how to fill it in.
  const std::vector<std::string> countries(lines.begin() + 13, lines.end());
  EXPECT_EQ(countries, (std::vector<std::string>{
                           "# Land 1: Pfund Sterling der Krone,",
                           "# Kurs 1234.56, Bestand 1000000.",
                           "Land 1, England:",
                           "# Land 2: Vereinigtes Königreich von",
                           "# Großbritannien und Nordirland (Pfund,",
                           "# Kurs 1.50, Bestand 0).",
                           "Land 2:",
                           "Land 4, Italien (Lira, Kurs 0.90, Bestand 3):",
                           "Ende des Zugformulars",
                       }));
}

TEST(FormFileName, ThePseudonymInAsciiLettersAndDigits) {
  StartFormTestGame();
  // Umlauts become two letters, and each run of other characters becomes one hyphen, with none at
  // either end. After "03-" at most 40 characters remain: the "Ueberlinge" name is cut at exactly
  // 40, while the alphabet name has 39 letters and drops the hyphen that would be the 40th.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Cora", "03-Cora.txt"},
      {"Jörg Müller", "03-Joerg-Mueller.txt"},
      {"ÄÖÜ äöü ß", "03-AeOeUe-aeoeue-ss.txt"},
      {"  Graf -- Zahl!  ", "03-Graf-Zahl.txt"},
      {"?!* ", "03-Spieler.txt"},
      {"", "03-Spieler.txt"},
      {"Ölkönig Ägidius von und zu Überlingen-Süd 3",
       "03-Oelkoenig-Aegidius-von-und-zu-Ueberlinge.txt"},
      {"abcdefghijklmnopqrstuvwxyzabcdefghijklm noch",
       "03-abcdefghijklmnopqrstuvwxyzabcdefghijklm.txt"},
  };
  for (const auto& [pseudonym, name] : cases) {
    std::string bytes;
    // Pseudonyms are kept in CP437, so the UTF-8 case has to be converted before it is stored.
    ASSERT_TRUE(cp437::FromUtf8(pseudonym, bytes));
    PlayerAt(3).pseudonym = bytes;
    EXPECT_EQ(FormFileName(3), name) << pseudonym;
  }
  PlayerAt(12).pseudonym = "Zwölf"_cp;
  EXPECT_EQ(FormFileName(12), "12-Zwoelf.txt");
}

// A text of a game file as hostile as the format allows: up to 255 bytes of any value except
// line ends, heavy in blanks, colons, full stops, quote marks and the bytes shown as blanks.
std::string HostileText(std::mt19937& random) {
  // The explicit length 7 takes the literal without its terminator. The zero byte is added
  // separately, because a string built from a plain literal would end at it.
  static const std::string awkward = std::string(" :.#>-\xff", 7) + std::string(1, '\0');
  std::uniform_int_distribution<int> length(0, 255);
  std::uniform_int_distribution<int> pick(0, 3);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<std::size_t> which(0, awkward.size() - 1);
  std::string text;
  // At least a quarter of the texts have the full 255 bytes, so long texts that must be wrapped
  // come up often.
  const int n = pick(random) == 0 ? 255 : length(random);
  // Style 0 draws only awkward characters; the other three mix about a quarter of them into random
  // bytes.
  const int style = pick(random);
  for (int i = 0; i < n; ++i) {
    char c = 0;
    if (style == 0) {
      c = awkward[which(random)];
    } else if (pick(random) == 0) {
      c = awkward[which(random)];
    } else {
      c = static_cast<char>(byte(random));
    }
    if (c == '\r' || c == '\n') c = 'x';
    text += c;
  }
  return text;
}

// A failed ASSERT leaves only this function, so the calling test goes on with its round.
void CheckRules(const std::vector<std::string>& lines, int countryLines) {
  int fill = 0;
  for (const std::string& line : lines) {
    const std::string utf8 = cp437::ToUtf8(line);
    ASSERT_FALSE(line.empty());
    // The width is measured on the CP437 line, where one byte is one character; in UTF-8 an "ü"
    // would count twice.
    ASSERT_LE(line.size(), kFormWidth) << utf8;
    for (const char c : utf8) ASSERT_TRUE(c < 0 || (c >= 0x20 && c != 0x7f)) << utf8;
    ASSERT_FALSE(IsBlankByte(line.back())) << utf8;
    // A colon at the end marks a line to fill in, so only country lines may end in one. Counting
    // them also shows that no open country is lost and no closed one appears.
    if (line.back() == ':') {
      ASSERT_EQ(line.rfind("Land ", 0), 0u) << utf8;
      ++fill;
    } else {
      ASSERT_TRUE(IsPlainFormLine(line)) << utf8;
    }
  }
  EXPECT_EQ(fill, countryLines);
}

TEST(FormText, EveryLineKeepsTheRulesWhateverTheGameFileHolds) {
  // The fixed seed lets a failing round come back when the same build runs again. The order in
  // which the arguments of SetCountry draw from it is up to the compiler.
  std::mt19937 random(20);
  // The range is symmetric, so each amount drawn can be negated without overflow.
  std::uniform_int_distribution<int32_t> amount(-2147483647, 2147483647);
  std::uniform_int_distribution<int> coin(0, 1);
  const FormSecret secret = TestSecret();
  for (int round = 0; round < 300; ++round) {
    StartFormTestGame();
    game.gameName = HostileText(random);
    SeasonNameAt(2) = HostileText(random);
    game.numCountries = 20;
    int open = 0;
    for (int c = 1; c <= 20; ++c) {
      SetCountry(c, HostileText(random), HostileText(random), amount(random), coin(random));
      // A country takes orders if it has centres, whatever its rate, so this is the number of fill
      // lines expected.
      open += CountryAt(c).centres != 0;
    }
    // The cast keeps the low 16 bits, so years can be negative too; 70000, for example, becomes
    // 4464.
    game.currentYear = static_cast<int16_t>(amount(random));
    PlayerAt(2).pseudonym = HostileText(random);
    PlayerAt(2).cash = amount(random);
    for (int c = 1; c <= 20; ++c)
      PlayerAt(2).holdings[static_cast<std::size_t>(c)] = amount(random);
    const std::string deadline = HostileText(random);
    const std::vector<std::string> lines = FormLines(2, deadline, secret);
    CheckRules(lines, open);

    // It reads back as player 2's empty form, however often it is quoted; and filled in, with
    // "0" on every line, it is taken.
    std::vector<std::string> utf8;
    for (const std::string& line : lines) utf8.push_back(cp437::ToUtf8(line));
    for (const std::string quote : {"", "> ", ">> ", "> > "}) {
      const std::vector<FoundForm> forms = FindForms(QuotedForm(utf8, quote), secret);
      ASSERT_EQ(forms.size(), 1u) << game.gameName;
      EXPECT_EQ(forms[0].owner.kind, KennungOwner::Kind::kThisTurn);
      EXPECT_EQ(forms[0].owner.player, 2);
      EXPECT_FALSE(forms[0].filled);
      EXPECT_TRUE(forms[0].problems.empty()) << forms[0].problems[0].text;
    }
    std::vector<std::string> filled = utf8;
    for (std::string& line : filled) {
      // Zero is the one value that is valid for any holding, even the negative ones drawn here.
      if (line.back() == ':') line += " 0";
    }
    const std::vector<FoundForm> forms = FindForms(filled, secret);
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_TRUE(forms[0].filled);
    EXPECT_TRUE(forms[0].problems.empty()) << forms[0].problems[0].reason;
  }
}

}  // namespace
