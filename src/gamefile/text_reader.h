#pragma once
// Reading a game file field by field. A line ends at CR LF, at CR alone or at LF alone. The
// character 26 (Ctrl-Z) ends the file: from there on, or past the physical end, every text
// reads as empty and every number as absent; the game file's reader treats that as a field
// that the file has lost.

#include <cstdint>
#include <string>
#include <string_view>

#include "gamefile/file_ops.h"

inline constexpr char kEndOfFileChar = 26;
inline constexpr std::size_t kMaxNumberToken = 32;

bool AtEndOfText(const TextFileIn& file);

// The rest of the current line, at most 255 characters (the remainder of a longer line is
// dropped); then moves to the start of the next line.
std::string ReadTextField(TextFileIn& file);
// The same as a view into the file's content, valid while the content is.
std::string_view NextTextField(TextFileIn& file);

// The number of characters of the current line from the reading position, up to its end.
std::size_t TextFieldLength(const TextFileIn& file);

// Moves to the start of the next line.
void SkipLine(TextFileIn& file);

// A number field as found in the file, not yet checked.
struct NumberToken {
  std::string text;      // empty when the file ended before a number
  int line = 0;          // the line the number stands on
  bool tooLong = false;  // longer than kMaxNumberToken; text holds its start
};

// Skips every character of code 32 or less, across line ends, takes what follows up to the next
// such character as the number and moves to the start of the next line.
NumberToken ReadNumberToken(TextFileIn& file);

// The value of a number text: an optional "+" or "-", then decimal digits or "$" and hexadecimal
// digits.
struct ParsedNumber {
  bool valid = false;   // the text has that form
  bool fits32 = false;  // and its value lies in the signed 32-bit range
  int64_t value = 0;    // meaningful when both hold
};
ParsedNumber ParseNumber(const std::string& text);
