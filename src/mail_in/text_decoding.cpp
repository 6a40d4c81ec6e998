/*
 * Hands charset and text file decoding to the post module and undoes format=flowed itself. Unflow
 * gathers lines into a paragraph and writes it at a hard line end, a change of quote depth or the
 * end of the text.
 */
#include "mail_in/text_decoding.h"

#include "post_client/post_module.h"

namespace {

int DepthOf(std::string_view& line) {
  int depth = 0;
  while (!line.empty() && line.front() == '>') {
    ++depth;
    line.remove_prefix(1);
  }
  return depth;
}

}  // namespace

std::string DecodeCharset(std::string_view bytes, std::string_view charset) {
  return PostDecodeCharset(bytes, charset);
}

std::string DecodeTextFile(std::string_view bytes) {
  return PostDecodeTextFile(bytes);
}

// Expects LF line ends, since a CR would hide the blank that marks a soft break. "> a " followed
// by "> b" comes out as "> a b".
std::string Unflow(std::string_view text, bool delSp) {
  std::string out;
  std::string paragraph;
  int paragraphDepth = -1;  // no paragraph open
  auto flush = [&]() {
    if (paragraphDepth < 0) return;
    if (paragraphDepth > 0) out.append(static_cast<std::size_t>(paragraphDepth), '>') += ' ';
    out += paragraph;
    out += '\n';
    paragraph.clear();
    paragraphDepth = -1;
  };
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const int depth = DepthOf(line);
    if (!line.empty() && line.front() == ' ') line.remove_prefix(1);  // space-stuffing
    // A line ending in a blank continues on the next; the signature's separator does not.
    const bool soft = !line.empty() && line.back() == ' ' && line != "-- ";
    // A new quote depth closes the paragraph even after a soft break, so quoted and own words are
    // not joined.
    if (paragraphDepth >= 0 && paragraphDepth != depth) flush();
    paragraphDepth = depth;
    if (soft && delSp) line.remove_suffix(1);
    paragraph += line;
    if (!soft) flush();
  }
  flush();
  return out;
}
