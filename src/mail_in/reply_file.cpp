#include "mail_in/reply_file.h"

#include <gmime/gmime.h>

#include <cstdlib>
#include <memory>

#include "mail_in/gobject_owner.h"
#include "mail_in/html_text.h"
#include "mail_in/message_texts.h"
#include "mail_in/mime_tree.h"
#include "mail_in/text_decoding.h"

namespace {

// Thunderbird keeps a deleted message in its folder file, marked in this field, until the
// folder is compacted.
constexpr unsigned long kMozillaDeleted = 0x0008;
// A turn's replies are a few dozen mails; a folder file of more is a whole mailbox, of which
// this many are read, so that its size in memory stays bounded.
constexpr int kMostMessages = 2000;
// GMime holds every part of a file in memory, some kilobytes each; a file with more lines that
// could divide parts than this many messages of a dozen parts have is not read.
constexpr std::size_t kMostPartLines = 25000;
// The forms kept of one file: a turn's replies with the history they quote hold far fewer.
constexpr std::size_t kMostFormsPerFile = 1000;

struct FreeOptions {
  void operator()(GMimeParserOptions* options) const { g_mime_parser_options_free(options); }
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = g_ascii_tolower(c);
  return lower;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The name without the folder part of an export folder's "X.mbox/mbox".
std::string_view BaseName(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// A header field's name at the start of a line, and the colon after it.
bool IsFieldLine(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] > ' ' && line[i] < 0x7f && line[i] != ':') ++i;
  return i > 0 && i < line.size() && line[i] == ':';
}

// A file that begins with header fields, among them one that every saved mail carries, is a
// mail whatever its name (a webmail's "show original" saved as .txt).
bool BeginsWithHeader(std::string_view bytes) {
  static const char* const known[] = {"from",         "date",         "subject",
                                      "message-id",   "received",     "return-path",
                                      "mime-version", "delivered-to", "x-mozilla-status"};
  bool first = true;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return false;
    const bool continued = line.front() == ' ' || line.front() == '\t';
    if (!continued && !IsFieldLine(line)) return false;
    if (first && continued) return false;
    first = false;
    if (!continued) {
      const std::string field = Lower(line.substr(0, line.find(':')));
      for (const char* name : known) {
        if (field == name) return true;
      }
    }
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return false;
}

std::unique_ptr<GMimeParserOptions, FreeOptions> ParserOptions() {
  std::unique_ptr<GMimeParserOptions, FreeOptions> options(g_mime_parser_options_new());
  // Raw 8-bit header text: UTF-8 when valid, else what Windows mail programs send.
  const char* fallback[] = {"UTF-8", "windows-1252", nullptr};
  g_mime_parser_options_set_fallback_charsets(options.get(), fallback);
  return options;
}

class FileReading {
 public:
  FileReading(const std::string& name, int64_t fileTime, const FormSecret& secret)
      : secret_(secret) {
    source_.file = name;
    source_.fileTime = fileTime;
  }

  ReplyFile Take() { return std::move(file_); }

  void NotRead(std::string reason) { file_.notRead = std::move(reason); }

  void Text(const std::string& utf8) {
    MessageTexts texts;
    texts.texts.push_back(utf8);
    Add(std::move(texts), source_);
  }

  void Message(GMimeMessage* message, int place) {
    ReplySource source = source_;
    source.place = place;
    source.inMbox = place > 0;
    Add(ChooseTexts(MessageTree(message)), source);
  }

  void Deleted() { ++file_.deleted; }

  // A remark on the file as a whole, beside what was read of it.
  void Note(std::string reason) { file_.partsNotRead.push_back({source_, std::move(reason)}); }

 private:
  void Add(MessageTexts&& texts, const ReplySource& source) {
    if (!AddMessage(texts, source)) file_.withoutForm.push_back(file_.messages[first_].source);
  }

  // Adds the message and the ones forwarded in it; true when any of them holds a form.
  bool AddMessage(MessageTexts& texts, ReplySource source) {
    source.facts = std::move(texts.facts);
    const std::size_t index = file_.messages.size();
    if (!source.forwarded) first_ = index;
    file_.messages.push_back({source, {}, -1});
    for (const std::string& text : texts.texts) {
      for (FoundForm& form : FindForms(std::string_view(text), secret_)) {
        if (forms_ == kMostFormsPerFile) {
          Note("hält mehr als " + std::to_string(kMostFormsPerFile) +
               " Formulare; nur die ersten sind gelesen");
        }
        if (forms_++ >= kMostFormsPerFile) break;
        file_.messages[index].forms.push_back(std::move(form));
      }
    }
    file_.messages[index].counting = CountingForm(file_.messages[index].forms);
    bool holds = !file_.messages[index].forms.empty();
    for (std::string& reason : texts.notRead) {
      file_.partsNotRead.push_back({file_.messages[index].source, std::move(reason)});
    }
    source.forwarded = true;
    for (MessageTexts& forwarded : texts.forwarded) holds |= AddMessage(forwarded, source);
    return holds;
  }

  const FormSecret& secret_;
  ReplySource source_;
  ReplyFile file_;
  std::size_t first_ = 0;
  std::size_t forms_ = 0;  // found in the file so far
};

void ReadMessageFile(std::string_view bytes, FileReading& reading) {
  GPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  GPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MESSAGE);
  const auto options = ParserOptions();
  GPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), options.get()));
  if (!message) {
    reading.NotRead("lässt sich nicht als Mail lesen");
    return;
  }
  reading.Message(message.get(), 0);
}

bool MarkedDeleted(GMimeMessage* message) {
  const char* status = g_mime_object_get_header(GMIME_OBJECT(message), "X-Mozilla-Status");
  if (status == nullptr) return false;
  char* end = nullptr;
  const unsigned long flags = std::strtoul(status, &end, 16);
  return end != status && (flags & kMozillaDeleted) != 0;
}

void ReadMbox(std::string_view bytes, FileReading& reading) {
  GPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  GPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MBOX);
  const auto options = ParserOptions();
  int place = 0;
  gint64 before = -1;
  while (!g_mime_parser_eos(parser.get())) {
    if (place == kMostMessages) {
      reading.Note("hält mehr als " + std::to_string(kMostMessages) +
                   " Nachrichten; nur die ersten sind gelesen");
      break;
    }
    GPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), options.get()));
    if (!message) break;
    // Every message moves the parser on; a parser that stood still would never end.
    const gint64 now = g_mime_parser_tell(parser.get());
    if (now <= before) break;
    before = now;
    ++place;
    if (MarkedDeleted(message.get())) {
      reading.Deleted();
      continue;
    }
    reading.Message(message.get(), place);
  }
  if (place == 0) reading.NotRead("lässt sich nicht als mbox-Datei lesen");
}

// The lines that begin with "--", which every boundary between parts does.
std::size_t PartLines(std::string_view bytes) {
  std::size_t count = bytes.substr(0, 2) == "--" ? 1 : 0;
  for (std::size_t at = bytes.find("\n--"); at != std::string_view::npos;
       at = bytes.find("\n--", at + 1)) {
    ++count;
  }
  return count;
}

bool HoldsNul(std::string_view bytes) {
  return bytes.find('\0') != std::string_view::npos;
}

}  // namespace

ReplyFile ReadReplyFile(const std::string& name, std::string_view bytes, int64_t fileTime,
                        const FormSecret& secret) {
  StartMailLibraries();
  FileReading reading(name, fileTime, secret);
  const std::string base = Lower(BaseName(name));
  if (StartsWith(bytes, "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1") || EndsWith(base, ".msg")) {
    reading.NotRead(
        "eine Outlook-Nachricht (.msg), die sich nicht lesen lässt; bitte als "
        ".eml oder als Text speichern");
  } else if (StartsWith(bytes, "\x78\x9f\x3e\x22") || base == "winmail.dat") {
    reading.NotRead("im Outlook-Format winmail.dat (TNEF), das sich nicht lesen lässt");
  } else if ((StartsWith(bytes, "From ") || BeginsWithHeader(bytes)) &&
             PartLines(bytes) > kMostPartLines) {
    reading.NotRead("hält mehr Teile, als Antworten haben können");
  } else if (StartsWith(bytes, "From ")) {
    ReadMbox(bytes, reading);
  } else if (BeginsWithHeader(bytes)) {
    ReadMessageFile(bytes, reading);
  } else if (StartsWith(bytes, "\xff\xfe") || StartsWith(bytes, "\xfe\xff")) {
    reading.Text(DecodeTextFile(bytes));
  } else if (HoldsNul(bytes)) {
    reading.NotRead("weder eine Mail noch ein Text");
  } else if (EndsWith(base, ".htm") || EndsWith(base, ".html")) {
    const std::string html = DecodeTextFile(bytes);
    if (IsTooLargeHtml(html)) {
      reading.NotRead("eine HTML-Datei mit mehr als " + std::to_string(kMostHtmlElements) +
                      " Elementen");
    } else {
      reading.Text(HtmlToText(html));
    }
  } else {
    reading.Text(DecodeTextFile(bytes));
  }
  return reading.Take();
}
