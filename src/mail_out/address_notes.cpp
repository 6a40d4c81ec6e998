// The closing screen's lines about the addresses of NAME.ADR.

#include <string>

#include "mail_out/address_book.h"
#include "state/cp437.h"

namespace {

constexpr std::size_t kWidth = 79;

// A text for the console: the bytes that the window acts on (bell, backspace, line feed,
// carriage return) become "?", so that a name cannot move the cursor.
std::string ForScreen(std::string_view cp437Text) {
  std::string out(cp437Text);
  for (char& ch : out) {
    if (ch == 7 || ch == 8 || ch == 10 || ch == 13) ch = '?';
  }
  return out;
}

// A line of NAME.ADR in code page 437: a character without a byte there, and every control
// character, shows as "?".
std::string Quoted(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const long cp = cp437::DecodeUtf8At(utf8, i);
    if (cp < 0) {
      ++i;
      out += '?';
      continue;
    }
    const int byte = cp437::FromUnicode(static_cast<char32_t>(cp));
    out += byte >= 32 && byte != 127 ? static_cast<char>(byte) : '?';
  }
  return out;
}

std::string_view Reason(AddressProblem problem) {
  switch (problem) {
    case AddressProblem::kNoPlayer:
      return "kein Spieler dieser Partie";
    case AddressProblem::kBadAddress:
      return "keine gültige Adresse"_cp;
    case AddressProblem::kTwoPlayers:
      return "mehrere Spieler heißen so, bitte die Nummer"_cp;
    case AddressProblem::kRepeated:
      return "doppelt, nicht benutzt";
    case AddressProblem::kNotUtf8:
      return "kein UTF-8-Text";
  }
  return {};
}

// The head and as much of the quote as fits, cut with "..." where it does not.
std::string WithQuote(std::string head, const std::string& quote) {
  if (head.size() + quote.size() + 3 <= kWidth) return head + " \"" + quote + "\"";
  if (head.size() + 6 > kWidth) return head;
  return head + " \"" + quote.substr(0, kWidth - head.size() - 6) + "...\"";
}

}  // namespace

std::vector<std::string> AddressScreenLines(const AddressBook& book, std::string_view adrName) {
  std::vector<std::string> lines;
  const std::string file = ForScreen(adrName);
  for (const UnusedLine& unused : book.unused) {
    std::string head = " " + file + ", Zeile " + std::to_string(unused.line) + ": ";
    head += Reason(unused.problem);
    head += ':';
    lines.push_back(unused.problem == AddressProblem::kNotUtf8
                        ? head.substr(0, head.size() - 1)
                        : WithQuote(std::move(head), Quoted(unused.text)));
  }
  if (book.sender.address.empty()) {
    lines.push_back(" " + file + std::string(": keine gültige Von-Zeile, darum keine Mail."_cp));
  }
  // The players without an address, as many to a line as fit.
  std::string line = " Ohne Adresse, keine Mail:";
  bool any = false;
  for (int p = 1; p <= game.numPlayers; ++p) {
    if (HasAddress(book, p)) continue;
    std::string name = " " + std::to_string(p) + " (" + ForScreen(PlayerAt(p).pseudonym) + ")";
    if (name.size() > kWidth - 4) name = name.substr(0, kWidth - 8) + "...)";
    if (line.size() + name.size() + 1 > kWidth) {
      lines.push_back(line + ",");
      line = "  ";
    } else if (any) {
      line += ',';
    }
    line += name;
    any = true;
  }
  if (any) lines.push_back(line);
  return lines;
}
