#pragma once
// Reading a game file field by field. A line ends at CR LF, at CR alone or at LF alone. The
// character 26 (Ctrl-Z) ends the file: from there on, or past the physical end, every text
// reads as empty and every number as absent; the game file's reader treats that as a field
// that the file has lost.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr char kEndOfFileChar = 26;
inline constexpr std::size_t kMaxNumberToken = 32;

// A text being read: its bytes (which live elsewhere while it is read), the reading position and
// the line it stands on, for messages.
struct TextCursor {
  std::string_view content;
  std::size_t pos = 0;  // next byte to read
  int line = 1;
};

bool AtEndOfText(const TextCursor& file);

// The rest of the current line, at most 255 characters (the remainder of a longer line is
// dropped); then moves to the start of the next line.
std::string ReadTextField(TextCursor& file);
// The same as a view into the file's content, valid while the content is.
std::string_view NextTextField(TextCursor& file);

// The number of characters of the current line from the reading position, up to its end.
std::size_t TextFieldLength(const TextCursor& file);

// Moves to the start of the next line.
void SkipLine(TextCursor& file);

// A number field as found in the file, not yet checked.
struct NumberToken {
  std::string text;      // empty when the file ended before a number
  int line = 0;          // the line the number stands on
  bool tooLong = false;  // longer than kMaxNumberToken; text holds its start
};

// Skips every character of code 32 or less, across line ends, takes what follows up to the next
// such character as the number and moves to the start of the next line.
NumberToken ReadNumberToken(TextCursor& file);

// The value of a number text: an optional "+" or "-", then decimal digits or "$" and hexadecimal
// digits.
struct ParsedNumber {
  bool valid = false;   // the text has that form
  bool fits32 = false;  // and its value lies in the signed 32-bit range
  int64_t value = 0;    // meaningful when both hold
};
ParsedNumber ParseNumber(const std::string& text);
