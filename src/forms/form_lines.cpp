#include "forms/form_lines.h"

namespace {

constexpr std::string_view kCommentPrefix = "# ";

bool EndsWell(std::string_view line) {
  return !line.empty() && !IsBlankByte(line.back()) && line.back() != ':';
}

std::string_view TrimmedEnd(std::string_view text) {
  while (!text.empty() && IsBlankByte(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view TrimmedStart(std::string_view text) {
  while (!text.empty() && IsBlankByte(text.front())) text.remove_prefix(1);
  return text;
}

// The length of the piece of `rest` that goes on a line with room for `room` characters, longer
// than `keep`: the longest that ends a word and fills at least half the room, else the longest
// that ends in neither a blank nor a colon; 0 when there is none.
std::size_t PieceLength(std::string_view rest, std::size_t room, std::size_t keep) {
  for (std::size_t k = room; k > keep && 2 * k >= room; --k) {
    if (k < rest.size() && IsBlankByte(rest[k]) && EndsWell(rest.substr(0, k))) return k;
  }
  for (std::size_t k = room; k > keep; --k) {
    if (EndsWell(rest.substr(0, k))) return k;
  }
  return 0;
}

// Splits a text that ends in a full stop into lines: the first begins with `firstPrefix` and
// keeps at least the first `keep` characters whole (the label by which a reader knows the
// line), the others are comments. A line that is followed by another stays shorter than
// kJoinedWidth, as it does not end a sentence.
std::vector<std::string> Pieces(std::string_view text, std::string_view firstPrefix,
                                std::size_t keep) {
  std::vector<std::string> lines;
  std::string_view prefix = firstPrefix;
  std::string_view rest = text;
  while (prefix.size() + rest.size() > kFormWidth) {
    const std::size_t room = kJoinedWidth - 1 - prefix.size();
    std::size_t k = PieceLength(rest, room, keep);
    std::string line(prefix);
    if (k == 0) {
      // Only blanks and colons: cut like a word, with a hyphen, so the line ends in neither.
      k = room - 1;
      line.append(rest.substr(0, k));
      line += '-';
    } else {
      line.append(rest.substr(0, k));
    }
    lines.push_back(std::move(line));
    rest = TrimmedStart(rest.substr(k));
    keep = 0;
    prefix = kCommentPrefix;
  }
  lines.push_back(std::string(prefix).append(rest));
  return lines;
}

}  // namespace

bool IsBlankByte(char c) {
  return c == ' ' || c == '\0' || c == '\xff';
}

bool IsPlainFormLine(std::string_view line) {
  return line.size() <= kFormWidth && EndsWell(line) &&
         (line.size() < kJoinedWidth || line.back() == '.');
}

std::vector<std::string> InfoLines(std::string_view label, std::string_view value) {
  value = TrimmedEnd(value);
  std::string line(label);
  line.append(value.empty() ? std::string_view("-") : value);
  if (IsPlainFormLine(line)) return {line};
  if (line.back() != '.') line += '.';
  if (IsPlainFormLine(line)) return {line};
  return Pieces(line, {}, label.size());
}

std::vector<std::string> CommentLines(std::string_view text) {
  std::string whole(TrimmedEnd(text));
  if (whole.empty() || whole.back() != '.') whole += '.';
  return Pieces(whole, kCommentPrefix, 0);
}
