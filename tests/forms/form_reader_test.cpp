// Forms found in the text of a reply: wherever they stand and however deeply quoted, read whole
// or refused whole with every refused line named.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form_test_game.h"
#include "forms/form_reader.h"
#include "forms/form_text.h"
#include "state/cp437.h"

namespace {

// Runs the form reader over replies built from the game's own forms and compares what it finds.
// FormOf turns the CP437 lines of FormLines into UTF-8, Filled adds values to country lines, Join
// and QuotedForm build the reply around them, FindForms reads the result, and Reasons flattens its
// problems for comparison. The tests that use forms call StartFormTestGame first, since writing
// and reading a form both depend on the turn, countries and holdings in the global game. The same
// TestSecret goes into both, because the Kennung is derived from it.
std::vector<std::string> FormOf(int player) {
  std::vector<std::string> lines;
  for (const std::string& line : FormLines(player, "12.04.2003", TestSecret())) {
    lines.push_back(cp437::ToUtf8(line));
  }
  return lines;
}

// The form with `value` after the colon of country c's line.
std::vector<std::string> Filled(std::vector<std::string> lines, int c, const std::string& value) {
  // The comma keeps "Land 1," from also matching a line of "Land 10,". A fill line shortened to a
  // bare "Land 2:" has no comma and would stay without a value.
  const std::string land = "Land " + std::to_string(c) + ",";
  for (std::string& line : lines) {
    if (line.rfind(land, 0) == 0) line += value;
  }
  return lines;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<std::string> Reasons(const FoundForm& form) {
  std::vector<std::string> reasons;
  for (const FormProblem& problem : form.problems) {
    reasons.push_back(std::to_string(problem.line) + ": " + problem.reason);
  }
  return reasons;
}

// Besides counting the marks, the split tidies the content: no-break spaces and tabs become plain
// blanks, runs of blanks shrink to one, and blanks or a "\r" at the end go. Blanks before and
// between the marks do not end the count, so ">>> >" is depth 4.
TEST(QuoteMarks, AreTheLeadingGreaterSignsWithOrWithoutBlanks) {
  const struct {
    std::string line;
    int depth;
    std::string content;
  } cases[] = {
      {"Land 1, England:  +5  ", 0, "Land 1, England: +5"},
      {"> Land 1:", 1, "Land 1:"},
      {">> Land 1:", 2, "Land 1:"},
      {"> > Land 1:", 2, "Land 1:"},
      {">>> >Land 1: -5\r", 4, "Land 1: -5"},
      {"  >  Land\u00a01:\u00a0\u00a0+5\u00a0", 1, "Land 1: +5"},
      {"\tLand 1:\t+5", 0, "Land 1: +5"},
      {">", 1, ""},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    const QuotedLine quoted = SplitQuoteMarks(c.line);
    EXPECT_EQ(quoted.depth, c.depth) << c.line;
    EXPECT_EQ(quoted.content, c.content) << c.line;
  }
}

TEST(FindForms, AFilledFormAfterAReplysOwnTextIsTaken) {
  StartFormTestGame();
  // Land 4 gets a no-break space and the full-width digits for 10, which have to be read like
  // plain "+10". Selling 50 of Land 1 is within Cora's holding of 100.
  std::vector<std::string> form = Filled(Filled(FormOf(3), 1, " -50"), 4, "\u00a0+\uff11\uff10 ");
  const std::vector<std::string> text = Join({"Hallo Spielleiter,", "hier mein Zug:", ""},
                                             Join(QuotedForm(form, "> "), {"", "Gruß, Cora"}));
  const std::vector<FoundForm> forms = FindForms(text, TestSecret());
  ASSERT_EQ(forms.size(), 1u);
  const FoundForm& found = forms[0];
  EXPECT_EQ(found.firstLine, 4);
  EXPECT_EQ(found.lastLine, 4 + static_cast<int>(form.size()) - 1);
  EXPECT_EQ(found.quoteDepth, 1);
  EXPECT_EQ(found.owner.kind, KennungOwner::Kind::kThisTurn);
  EXPECT_EQ(found.owner.player, 3);
  EXPECT_TRUE(found.filled);
  // The streamed message is evaluated only if the check fails, so the index is not applied to an
  // empty list when the form is accepted.
  EXPECT_TRUE(found.problems.empty()) << Reasons(found)[0];
  EXPECT_EQ(found.orders[1], -50);
  EXPECT_EQ(found.orders[2], 0);
  EXPECT_EQ(found.orders[4], 10);
}

// An untouched form reads as all zeros just like one with a typed 0, so the orders alone cannot
// tell them apart; the filled flag does.
TEST(FindForms, AFormWithoutAValueIsNotFilledAndAZeroIsOne) {
  StartFormTestGame();
  EXPECT_FALSE(FindForms(FormOf(2), TestSecret())[0].filled);
  const FoundForm zero = FindForms(Filled(FormOf(2), 2, " 0"), TestSecret())[0];
  EXPECT_TRUE(zero.filled);
  EXPECT_TRUE(zero.problems.empty());
}

TEST(FindForms, EveryRefusedLineIsNamed) {
  StartFormTestGame();
  std::vector<std::string> form = Filled(Filled(FormOf(3), 1, " +1.000"), 2, " -5");
  // Italien's value wrapped onto a line of its own, a line for a country that is out, one
  // repeated, one for a country the game does not have; Frankreich's holding is 0.
  form.insert(form.end() - 1, {"+20", "Land 3, Deutschland: 5", "Land 1: 5", "Land 9:"});
  const std::vector<FoundForm> forms = FindForms(form, TestSecret());
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_TRUE(forms[0].filled);
  // The form now has 21 lines, the last being its end line, so the inserted ones are 17 to 20 and
  // first is 21 - 4 = 17.
  const int first = static_cast<int>(form.size()) - 4;
  EXPECT_EQ(Reasons(forms[0]),
            (std::vector<std::string>{
                "14: Land 1: \"+1.000\" ist keine Anzahl: bitte ohne Punkt, Komma und Leerzeichen "
                "schreiben, zum Beispiel +1000.",
                "15: Land 2: Verkauf von 5 WE, erlaubt sind höchstens 0 WE (Bestand 0), nie mehr "
                "als 500.",
                std::to_string(first) +
                    ": Diese Zeile gehört nicht zum Formular. Ein Wert gehört in die Zeile seines "
                    "Landes, hinter den Doppelpunkt.",
                std::to_string(first + 1) + ": Land 3 nimmt in diesem Zug keine Aufträge an.",
                std::to_string(first + 2) + ": Land 1 steht ein zweites Mal im Formular.",
                std::to_string(first + 3) + ": Ein solches Land gibt es in dieser Partie nicht.",
            }));
  // A problem carries the refused line as well as the reason, so the player can be shown what was
  // typed.
  EXPECT_EQ(forms[0].problems[0].text, "Land 1, England (Pfund, Kurs 1.50, Bestand 100): +1.000");
  EXPECT_EQ(forms[0].problems[2].text, "+20");
}

TEST(FindForms, AMissingCountryLineOrKennungRefusesTheForm) {
  StartFormTestGame();
  std::vector<std::string> form = Filled(FormOf(1), 1, " 5");
  std::erase_if(form, [](const std::string& line) {
    return line.rfind("Land 2", 0) == 0 || line.rfind("Kennung", 0) == 0;
  });
  const FoundForm found = FindForms(form, TestSecret())[0];
  EXPECT_EQ(found.owner.kind, KennungOwner::Kind::kNobody);
  EXPECT_EQ(Reasons(found), (std::vector<std::string>{
                                "0: Die Zeile \"Kennung:\" fehlt im Formular.",
                                "0: Die Zeile von Land 2 (Frankreich) fehlt im Formular.",
                            }));
}

TEST(FindForms, TheKennungDecidesWhoseFormItIs) {
  StartFormTestGame();
  // Cora's line for people, Bea's Kennung: the form is Bea's, read with Bea's holdings.
  std::vector<std::string> form = Filled(FormOf(3), 1, " -5");
  const std::vector<std::string> bea = FormOf(2);
  // Index 4 is the fifth line, "Kennung:". Cora holds 100 of Land 1 and Bea none, so the sale of 5
  // is refused only if the limits come from the Kennung's player and not from the line "Spieler 3:
  // Cora".
  form[4] = bea[4];
  const FoundForm found = FindForms(form, TestSecret())[0];
  EXPECT_EQ(found.owner.player, 2);
  EXPECT_EQ(Reasons(found), (std::vector<std::string>{"14: Land 1: Verkauf von 5 WE, erlaubt sind "
                                                      "höchstens 0 WE (Bestand 0), nie mehr als "
                                                      "500."}));
  // A forged number.
  form[4] = "Kennung: 1" + bea[4].substr(10);
  EXPECT_EQ(Reasons(FindForms(form, TestSecret())[0]).at(0),
            "5: Die Kennung \"" + form[4].substr(9) + "\" gehört zu keinem Spieler dieser Partie.");
}

TEST(FindForms, AFormOfAnotherTurnIsRefused) {
  StartFormTestGame();
  const std::vector<std::string> form = Filled(FormOf(3), 1, " 5");
  // The turn changes only after the form has been made, so its Kennung still belongs to 1905-2.
  // The reader must still recognise player 3 and name both turns, instead of treating the Kennung
  // as unknown.
  game.currentYear = 1906;
  game.currentSeason = 1;
  const FoundForm found = FindForms(form, TestSecret())[0];
  EXPECT_EQ(found.owner.kind, KennungOwner::Kind::kOtherTurn);
  EXPECT_EQ(found.owner.player, 3);
  EXPECT_EQ(Reasons(found),
            (std::vector<std::string>{"5: Das ist das Formular des Zugs 1905-2, nicht das des Zugs "
                                      "1906-1."}));
}

TEST(FindForms, AFormWithoutItsLastLineRunsToTheNextForm) {
  StartFormTestGame();
  std::vector<std::string> corrected = Filled(FormOf(3), 1, " 5");
  corrected.pop_back();
  const std::vector<std::string> text =
      Join(corrected, QuotedForm(Filled(FormOf(3), 1, " 5000000"), "> "));
  const std::vector<FoundForm> forms = FindForms(text, TestSecret());
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(forms[0].lastLine, static_cast<int>(corrected.size()));
  EXPECT_TRUE(forms[0].problems.empty());
  EXPECT_EQ(forms[1].firstLine, static_cast<int>(corrected.size()) + 1);
  // The one problem is the order for 5000000 WE, above the limit of 1000000 per purchase.
  EXPECT_EQ(forms[1].problems.size(), 1u);
  // Without a next form, the lines after it belong to it.
  const FoundForm signed_off = FindForms(Join(corrected, {"", "Gruß, Cora"}), TestSecret())[0];
  // Two lines follow but one problem results: the blank line is passed over and the greeting is
  // refused.
  EXPECT_EQ(Reasons(signed_off).size(), 1u);
}

TEST(FindForms, ATextOfAnyLengthIsReadInBoundedParts) {
  StartFormTestGame();
  std::string many;
  // Each line is a start line and would open a form of its own, so kMostForms has to stop the list
  // from growing with the text.
  for (int i = 0; i < 200000; ++i) many += "torvel-Zugformular 1\n";
  EXPECT_EQ(FindForms(std::string_view(many), TestSecret()).size(), kMostForms);
  std::string foreign = "\n\ntorvel-Zugformular 1\n";
  for (int i = 0; i < 200000; ++i) foreign += "x\n";
  const std::vector<FoundForm> forms = FindForms(std::string_view(foreign), TestSecret());
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].firstLine, 3);
  EXPECT_EQ(forms[0].lastLine, 200003);
  // The missing Kennung, the first 49 lines; the others and the missing countries are counted.
  ASSERT_EQ(forms[0].problems.size(), 51u);
  EXPECT_EQ(forms[0].problems[49].line, 52);
  EXPECT_EQ(forms[0].problems.back().reason, "Dazu 199954 weitere abgelehnte Zeilen.");
}

TEST(CountingForm, TheFewestQuoteMarksTheFirstAmongEquals) {
  StartFormTestGame();
  const std::vector<std::string> refused = Filled(FormOf(3), 1, " 5000000");
  const std::vector<std::string> corrected = Filled(FormOf(3), 1, " 5");
  // Above the quoted refused one; and where the mail program quotes without ">".
  const std::vector<std::string> texts[] = {
      Join(corrected, QuotedForm(refused, "> ")),
      Join(QuotedForm(QuotedForm(refused, "> "), "> "), QuotedForm(corrected, "> ")),
      Join(corrected, Join({"-----Original Message-----"}, refused)),
  };
  for (const std::vector<std::string>& text : texts) {
    const std::vector<FoundForm> forms = FindForms(text, TestSecret());
    ASSERT_EQ(forms.size(), 2u);
    const int counting = CountingForm(forms);
    ASSERT_GE(counting, 0);
    // The corrected form is first, second and first in the three texts. In the second text it wins
    // at depth 1 against depth 2 although it stands later; in the third both have depth 0 and the
    // earlier one counts.
    EXPECT_TRUE(forms[static_cast<std::size_t>(counting)].problems.empty());
    EXPECT_EQ(forms[static_cast<std::size_t>(counting)].orders[1], 5);
  }
  EXPECT_EQ(CountingForm({}), -1);
  // The number is part of the start line: a heading ending in 2 does not make a form.
  EXPECT_FALSE(HoldsForm("Hallo\n> Land 1: 5\n> torvel-Zugformular 2\n"));
  std::string text = "Hallo\n";
  for (const std::string& line : QuotedForm(corrected, ">>")) text += line + "\r\n";
  EXPECT_TRUE(HoldsForm(text));
}

}  // namespace
