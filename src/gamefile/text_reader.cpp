/*
 * Cuts the text under a cursor into text fields and number tokens. Readers share the cursor's
 * position and line count, and a text or number read also consumes the line end, so calls must
 * follow the order of the fields. Lines are counted in StepOver alone; loops that raise the
 * position directly pass only bytes that end no line. ParseNumber needs no cursor and judges a
 * token's text, not its tooLong flag.
 */
#include "gamefile/text_reader.h"

#include <algorithm>
#include <limits>

#include "state/game_state.h"

namespace {

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// Steps over the byte at pos; a line end (CR LF, CR or LF) counts as one line.
void StepOver(TextCursor& file) {
  // Reads without a bounds check: callers test AtEndOfText first.
  const char c = file.content[file.pos++];
  if (c == '\r') {
    if (!AtEndOfText(file) && file.content[file.pos] == '\n') ++file.pos;
    ++file.line;
  } else if (c == '\n') {
    ++file.line;
  }
}

int DecimalDigit(char c) {
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool AtEndOfText(const TextCursor& file) {
  // The end character is never stepped over, so once reached, the end stays reached.
  return file.pos >= file.content.size() || file.content[file.pos] == kEndOfFileChar;
}

void SkipLine(TextCursor& file) {
  while (!AtEndOfText(file) && !IsLineEnd(file.content[file.pos])) ++file.pos;
  if (!AtEndOfText(file)) StepOver(file);
}

std::size_t TextFieldLength(const TextCursor& file) {
  std::size_t end = file.pos;
  while (end < file.content.size() && file.content[end] != kEndOfFileChar &&
         !IsLineEnd(file.content[end])) {
    ++end;
  }
  return end - file.pos;
}

std::string_view NextTextField(TextCursor& file) {
  const std::size_t start = file.pos;
  std::size_t end = start;
  while (end < file.content.size() && file.content[end] != kEndOfFileChar &&
         !IsLineEnd(file.content[end])) {
    ++end;
  }
  const std::string_view text = file.content.substr(start, std::min(end - start, kMaxTextLength));
  file.pos = end;
  if (!AtEndOfText(file)) StepOver(file);
  return text;
}

std::string ReadTextField(TextCursor& file) {
  return std::string(NextTextField(file));
}

NumberToken ReadNumberToken(TextCursor& file) {
  // Without the cast, bytes above 127 would be negative where char is signed and be skipped as
  // blanks.
  while (!AtEndOfText(file) && static_cast<unsigned char>(file.content[file.pos]) <= 32) {
    StepOver(file);
  }
  NumberToken token;
  token.line = file.line;
  while (!AtEndOfText(file) && static_cast<unsigned char>(file.content[file.pos]) > 32) {
    if (token.text.size() < kMaxNumberToken) {
      token.text.push_back(file.content[file.pos]);
    } else {
      token.tooLong = true;
    }
    ++file.pos;
  }
  // Drops whatever follows the number: "12 abc" gives "12".
  SkipLine(file);
  return token;
}

ParsedNumber ParseNumber(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  // Empty text, a lone sign or a lone "$" is no number.
  if (i == text.size()) return {};
  // The magnitude may reach 2^31 (for -2147483648); anything above it is out of range, and
  // stopping there keeps the sum from overflowing.
  constexpr int64_t kLimit = int64_t{1} << 31;
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = base == 16 ? HexDigit(text[i]) : DecimalDigit(text[i]);
    if (digit < 0) return {};
    // Later digits are still checked, so "99999999999x" is invalid, not merely out of range.
    if (magnitude <= kLimit) magnitude = magnitude * base + digit;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  // "$FFFFFFFF" is 4294967295 here, out of range, not -1.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return {true, false, 0};
  }
  return {true, true, value};
}
