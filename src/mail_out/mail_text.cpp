/*
 * Builds the texts of a mail from a code page 437 report and UTF-8 pieces. The report goes through
 * Converted line by line, MailText joins greeting, report and order form, and MailHtml escapes
 * that finished text into a page. MailText copies the report as it is, so it must already be UTF-8
 * with LF line ends, as ReportLines returns it. The functions keep no state between calls.
 */
#include "mail_out/mail_text.h"

#include "state/cp437.h"

namespace {

// Calls line(text) for every line of a text whose lines end with LF or CR LF; a last line
// without a line end counts too.
template <typename LineFn>
void ForEachLine(std::string_view text, LineFn line) {
  // "a", CR LF, "b" gives the lines "a" and "b". A line end at the very end adds no empty line,
  // because the text is used up by then.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view one = text.substr(0, end);
    if (!one.empty() && one.back() == '\r') one.remove_suffix(1);
    line(one);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

std::string Converted(std::string_view aus, std::string_view lineEnd) {
  std::string out;
  // Characters beyond ASCII take two or three bytes in UTF-8; the extra quarter only saves
  // reallocations, and the string still grows when it is not enough.
  out.reserve(aus.size() + aus.size() / 4);
  ForEachLine(aus, [&](std::string_view line) {
    cp437::AppendUtf8(out, line);
    // The last line gets an end even if the input had none, and MailText relies on this for the
    // empty line before the form.
    out += lineEnd;
  });
  return out;
}

void AppendReference(std::string& out, char32_t cp) {
  out += "&#";
  out += std::to_string(static_cast<uint32_t>(cp));
  out += ';';
}

}  // namespace

std::string ReportInUtf8(std::string_view aus) {
  return Converted(aus, "\r\n");
}

std::string ReportLines(std::string_view aus) {
  return Converted(aus, "\n");
}

std::string MailText(std::string_view pseudonymUtf8, std::string_view gameNameUtf8,
                     std::string_view turnNameUtf8, std::string_view turnPageUrl,
                     std::string_view report, std::string_view form) {
  std::string text = "Hallo ";
  text += pseudonymUtf8;
  text += ",\n\nhier ist die Auswertung für ";
  text += turnNameUtf8;
  text += " der Partie ";
  text += gameNameUtf8;
  text += ".\n";
  if (!turnPageUrl.empty()) {
    text += "Die Seite des Zuges: ";
    text += turnPageUrl;
    text += '\n';
  }
  text += '\n';
  text += report;
  if (!form.empty()) {
    text += '\n';
    ForEachLine(form, [&](std::string_view line) {
      // A control character shows as its console symbol, as it does in the report.
      for (const char ch : line) {
        const auto byte = static_cast<unsigned char>(ch);
        // The test uses the unsigned byte, since a signed char from 128 up would be negative and
        // pass as a control character. Such bytes are parts of UTF-8 characters and are copied
        // unchanged.
        if ((byte < 32 && ch != '\t') || byte == 127) {
          cp437::AppendUtf8(text, byte);
        } else {
          text += ch;
        }
      }
      text += '\n';
    });
  }
  return text;
}

std::string Utf8AsHtmlText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + utf8.size() / 8);
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char ch = utf8[i];
    // Bytes of multi-byte characters fail this test whether char is signed (below 32) or unsigned
    // (above 126), and so reach the decoder below.
    if (ch >= 32 && ch <= 126 && ch != '&' && ch != '<' && ch != '>' && ch != '"') {
      out += ch;
      ++i;
      continue;
    }
    switch (ch) {
      case '&':
        out += "&amp;";
        ++i;
        continue;
      case '<':
        out += "&lt;";
        ++i;
        continue;
      case '>':
        out += "&gt;";
        ++i;
        continue;
      case '"':
        out += "&quot;";
        ++i;
        continue;
      case '\n':
      case '\t':
        out += ch;
        ++i;
        continue;
      default:
        break;
    }
    const long cp = cp437::DecodeUtf8At(utf8, i);
    if (cp < 0) {
      AppendReference(out, U'\uFFFD');
      ++i;
    } else if (cp < 32 || cp == 127) {
      // A carriage return ends up here too, since only the line feed and the tab were let through
      // above.
      AppendReference(out, cp437::kUnicode[static_cast<std::size_t>(cp)]);
    } else {
      // "ü" is U+00FC and is written as the decimal reference 252.
      AppendReference(out, static_cast<char32_t>(cp));
    }
  }
  return out;
}

std::string MailHtml(std::string_view titleUtf8, std::string_view text) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\" />\n<title>";
  page += Utf8AsHtmlText(titleUtf8);
  page += "</title>\n</head>\n<body>\n<pre>";
  page += Utf8AsHtmlText(text);
  page += "</pre>\n</body>\n</html>\n";
  return page;
}
