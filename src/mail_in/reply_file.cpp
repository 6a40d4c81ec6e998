#include "mail_in/reply_file.h"

#include "mail_in/html_text.h"
#include "mail_in/message_texts.h"
#include "mail_in/mime_tree.h"
#include "mail_in/text_decoding.h"

namespace {

// A turn's replies are a few dozen mails; a folder file of more is a whole mailbox, of which
// this many are read, so that its size in memory stays bounded.
constexpr int kMostMessages = 2000;
// GMime holds every part of a file in memory, some kilobytes each; a file with more lines that
// could divide parts than this many messages of a dozen parts have is not read.
constexpr std::size_t kMostPartLines = 25000;
// The forms kept of one file: a turn's replies with the history they quote hold far fewer.
constexpr std::size_t kMostFormsPerFile = 1000;

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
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

  void Message(const MimeNode& message, int place) {
    ReplySource source = source_;
    source.place = place;
    source.inMbox = place > 0;
    Add(ChooseTexts(message), source);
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

// The message of a message file, or the messages of an mbox, with their forms.
void ReadMail(std::string_view bytes, bool mbox, FileReading& reading) {
  const MessagesRead read = ReadMessages(
      bytes, mbox, kMostMessages,
      [&](const MimeNode& message, int place) { reading.Message(message, place); },
      [&] { reading.Deleted(); });
  if (read.more) {
    reading.Note("hält mehr als " + std::to_string(kMostMessages) +
                 " Nachrichten; nur die ersten sind gelesen");
  }
  if (read.messages == 0) {
    reading.NotRead(mbox ? "lässt sich nicht als mbox-Datei lesen"
                         : "lässt sich nicht als Mail lesen");
  }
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
    ReadMail(bytes, true, reading);
  } else if (BeginsWithHeader(bytes)) {
    ReadMail(bytes, false, reading);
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
