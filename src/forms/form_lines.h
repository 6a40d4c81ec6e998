#pragma once
// The lines of an order form, held in code page 437 (one byte, one character) until the form is
// written out as UTF-8. A reply quotes the form and the player types a value after it, and mail
// programs treat line ends in their own ways, so every form line keeps these rules, whatever a
// game file's texts hold:
//   - at most kFormWidth characters;
//   - it never ends in a blank (format=flowed reads a blank at the end as a soft break);
//   - only the lines to fill end in a colon;
//   - every other line of kJoinedWidth characters or more ends in a full stop (Outlook joins a
//     longer line that does not end a sentence to the next).
// A text that does not fit goes on to comment lines of its own.

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kFormWidth = 60;
inline constexpr std::size_t kJoinedWidth = 40;

// The code page 437 bytes that show as blanks: the blank, byte 0 (shown as one) and the
// non-breaking space.
bool IsBlankByte(char c);

// True when a line that is not to be filled keeps the rules above.
bool IsPlainFormLine(std::string_view line);

// The lines of `label` followed by `value`: one line when it fits (a full stop added when that
// makes it fit), otherwise as much as fits and the rest on comment lines ("# ..."). Blanks at
// the end of the value are left out; an empty value shows as "-".
std::vector<std::string> InfoLines(std::string_view label, std::string_view value);

// A comment ("# " and the text) on as many lines as it takes; it ends in a full stop.
std::vector<std::string> CommentLines(std::string_view text);
