/*
 * Parses mail bytes held in memory with GMime and hands the messages to WalkMessage. ReadMail
 * starts the libraries and picks the way: ReadMessageFile takes a single message, ReadMbox loops
 * until the limit, the end of the data or a message that cannot be parsed. What was found before
 * such a stop still counts in the result.
 */
#include "post/mail_reading.h"

#include <cstdlib>
#include <memory>

#include "post/gobject_owner.h"

namespace post {
namespace {

// Thunderbird keeps a deleted message in its folder file, marked in this field, until the
// folder is compacted.
constexpr unsigned long kMozillaDeleted = 0x0008;

struct FreeOptions {
  void operator()(GMimeParserOptions* options) const { g_mime_parser_options_free(options); }
};

std::unique_ptr<GMimeParserOptions, FreeOptions> ParserOptions() {
  std::unique_ptr<GMimeParserOptions, FreeOptions> options(g_mime_parser_options_new());
  // Raw 8-bit header text: UTF-8 when valid, else what Windows mail programs send.
  const char* fallback[] = {"UTF-8", "windows-1252", nullptr};
  g_mime_parser_options_set_fallback_charsets(options.get(), fallback);
  return options;
}

bool MarkedDeleted(GMimeMessage* message) {
  const char* status = g_mime_object_get_header(GMIME_OBJECT(message), "X-Mozilla-Status");
  if (status == nullptr) return false;
  char* end = nullptr;
  // The field is hexadecimal text: "0009" contains the bit 0x0008 and means deleted, "0001" does
  // not. Without a leading number end stays at status, and the message counts as kept.
  const unsigned long flags = std::strtoul(status, &end, 16);
  return end != status && (flags & kMozillaDeleted) != 0;
}

torvel_post_read ReadMessageFile(std::string_view bytes, TreeOut& out) {
  GOwned<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  GOwned<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MESSAGE);
  const auto options = ParserOptions();
  GOwned<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), options.get()));
  if (!message) return {0, 0};
  WalkMessage(message.get(), out);
  return {1, 0};
}

torvel_post_read ReadMbox(std::string_view bytes, int mostMessages, TreeOut& out) {
  GOwned<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  GOwned<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MBOX);
  const auto options = ParserOptions();
  torvel_post_read read{0, 0};
  // Lies below every offset, so the first message passes the check for progress.
  gint64 before = -1;
  while (!g_mime_parser_eos(parser.get())) {
    // Asked before parsing: with a limit of 2 and data left after the second message, more is set
    // and the third is not parsed.
    if (read.messages == mostMessages) {
      read.more = 1;
      break;
    }
    GOwned<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), options.get()));
    if (!message) break;
    // Every message moves the parser on; a parser that stood still would never end.
    const gint64 now = g_mime_parser_tell(parser.get());
    if (now <= before) break;
    before = now;
    // Counted before the test for deletion, so skipped messages use up the limit too.
    ++read.messages;
    if (MarkedDeleted(message.get())) {
      out.Skipped();
      continue;
    }
    WalkMessage(message.get(), out);
  }
  return read;
}

}  // namespace

torvel_post_read ReadMail(std::string_view bytes, bool mbox, int mostMessages, TreeOut& out) {
  StartMailLibraries();
  return mbox ? ReadMbox(bytes, mostMessages, out) : ReadMessageFile(bytes, out);
}

}  // namespace post
