#pragma once
// Finding order forms in the text of a reply and reading them. The text is plain UTF-8 lines, as
// the mail has been decoded and unflowed; a form may stand anywhere in it, quoted or not, after a
// reply's own text. A line's quote marks are the ">" characters at its start, blanks between
// them or not; non-breaking spaces count as blanks, and blanks at either end are dropped.
//
// A form runs from its first line to its last (or, when that is missing, to the next form or the
// end of the text). Inside it, the form's own lines are known by how they begin; a line that is
// none of them, not empty and not a comment ("#"), refuses the form, so that a value that a mail
// program wrapped onto a line of its own is never dropped without a word.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forms/kennung.h"
#include "state/game_state.h"

// A line without its quote marks, and how many there were.
struct QuotedLine {
  int depth = 0;
  std::string content;  // blanks at either end dropped, every run of blanks one " "
};
QuotedLine SplitQuoteMarks(std::string_view line);

// Why a form cannot be taken, for the game master and (in words he can paste) for the player.
struct FormProblem {
  int line = 0;        // the line of the text, from 1; 0 for what is missing from the form
  std::string text;    // that line without its quote marks (UTF-8)
  std::string reason;  // UTF-8
};

struct FoundForm {
  int firstLine = 0;  // from 1
  int lastLine = 0;
  int quoteDepth = 0;  // of the first line
  KennungOwner owner;  // kNobody also when the form has no Kennung
  std::string kennung;
  // A value is written (a 0 counts), or a line that may hold one: only such a form is taken.
  bool filled = false;
  std::array<int32_t, kMaxCountries + 1> orders{};  // by country; 0 where nothing is written
  std::vector<FormProblem> problems;                // empty: the form can be taken
};

// Every form of the text (UTF-8 lines ending in LF), in the order they stand, read against the
// game state: the countries that take orders this turn, the owner's holdings, and the turn the
// Kennung must name. At most kMostForms are read; a reply holds a few.
inline constexpr std::size_t kMostForms = 100;
std::vector<FoundForm> FindForms(std::string_view text, const FormSecret& secret);
std::vector<FoundForm> FindForms(const std::vector<std::string>& lines, const FormSecret& secret);

// True when the text holds the first line of a form.
bool HoldsForm(std::string_view text);

// The form that counts among those of one message: the one with the fewest quote marks, the
// first among equals (the others are the thread's history). -1 when there is none.
int CountingForm(const std::vector<FoundForm>& forms);
