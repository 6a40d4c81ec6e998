/*
 * Parses the text of the address file into an AddressBook. ReadAddressBook cuts the text at line
 * feeds and hands each piece with its running number to a Reader, which tries the Von and Web
 * keywords, then a player number and last a pseudonym. A line that yields nothing usable goes to
 * the book's unused list with a reason, and reading goes on with the next one. The player count
 * and the pseudonyms come from the global game state, which must therefore be filled before the
 * call.
 */
#include "mail_out/address_book.h"

#include <optional>

#include "post_client/post_module.h"
#include "state/cp437.h"

namespace {

std::string_view TrimmedLeft(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

std::string_view Trimmed(std::string_view text) {
  text = TrimmedLeft(text);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // The decoder moves i past the character it read, so the loop needs no step of its own.
    if (cp437::DecodeUtf8At(text, i) < 0) return false;
  }
  return true;
}

// The text after a keyword such as "Von:", which may be written in any case.
std::optional<std::string_view> AfterKeyword(std::string_view line, std::string_view keyword) {
  if (line.size() < keyword.size()) return std::nullopt;
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    // Folds only A to Z, by adding 32 ("V" is 86, "v" is 118), so the comparison does not depend
    // on a locale.
    const char a = line[i] >= 'A' && line[i] <= 'Z' ? static_cast<char>(line[i] + 32) : line[i];
    const char b =
        keyword[i] >= 'A' && keyword[i] <= 'Z' ? static_cast<char>(keyword[i] + 32) : keyword[i];
    if (a != b) return std::nullopt;
  }
  return Trimmed(line.substr(keyword.size()));
}

// A name shown in a header: a control character in it (a carriage return, an escape, C1
// controls) would reach the mail program's screen or a header of its own, so it is a blank.
std::string ShownName(std::string_view utf8) {
  std::string name;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t from = i;
    const long cp = cp437::DecodeUtf8At(utf8, i);
    // A byte that does not decode costs one blank, and the scan resumes at the very next byte
    // wherever the decoder left i.
    if (cp < 0) {
      i = from + 1;
      name += ' ';
    } else if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
      name += ' ';
    } else {
      name.append(utf8.substr(from, i - from));
    }
  }
  return name;
}

// The mailboxes of an address text ("Name <a@b.de>, c@d.de"); none when the text holds anything
// but mailboxes with a local part and a domain.
std::vector<Mailbox> Mailboxes(std::string_view text) {
  std::vector<Mailbox> found;
  const std::optional<std::vector<PostAddress>> list = PostParseAddresses(text);
  // A text that the parser refuses gives the same empty list as one with an unusable entry, and
  // the callers report both as kBadAddress.
  if (!list) return found;
  for (const PostAddress& address : *list) {
    // One unusable entry drops the whole list, including the mailboxes already found, so a player
    // never gets just some of the addresses of a line.
    if (!address.isMailbox) return {};
    const std::string bare = address.address.value_or("");
    const std::size_t at = bare.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == bare.size() || !address.idnAddress ||
        bare.find_first_of(" \t\"<>") != std::string::npos) {
      return {};
    }
    // The domain is taken from the ASCII form, while the address keeps its own spelling. Without
    // an "@" rfind gives npos, and npos + 1 wraps to 0, so the whole text would be the domain.
    const std::string_view ace = *address.idnAddress;
    found.push_back(
        {ShownName(address.name.value_or("")), bare, std::string(ace.substr(ace.rfind('@') + 1))});
  }
  return found;
}

bool IsWebAddress(std::string_view url) {
  std::optional<std::string_view> host = AfterKeyword(url, "https://");
  if (!host) host = AfterKeyword(url, "http://");
  // AfterKeyword trims what it returns, so a scheme followed by nothing but blanks counts as
  // having no host.
  if (!host || host->empty()) return false;
  for (const char ch : url) {
    const auto byte = static_cast<unsigned char>(ch);
    // Only printable ASCII without blanks passes, so a web address with an umlaut must be typed in
    // its ASCII spelling.
    if (byte <= 32 || byte >= 127 || ch == '"' || ch == '<' || ch == '>' || ch == '\\') {
      return false;
    }
  }
  return true;
}

// The pseudonym in the forms the game master may have typed it in NAME.ADR: as the console
// shows it (a control byte as its symbol) and with control characters as themselves.
std::array<std::string, 2> PseudonymForms(const Text& pseudonym) {
  // Bytes below 0x80 go over unchanged, control characters included; the upper half is translated,
  // so byte 0x81 becomes the two bytes of "ü". For a pseudonym of printable ASCII both forms are
  // the same.
  std::string raw;
  for (const char ch : pseudonym) {
    if (static_cast<unsigned char>(ch) < 0x80) {
      raw += ch;
    } else {
      cp437::AppendUtf8(raw, static_cast<unsigned char>(ch));
    }
  }
  return {cp437::ToUtf8(pseudonym), raw};
}

class Reader {
 public:
  explicit Reader(AddressBook& book) : book_(book) {}

  void Line(int number, std::string_view line) {
    const std::string_view text = Trimmed(line);
    // Comment lines leave before the UTF-8 check, so they may hold bytes in another encoding.
    if (text.empty() || text.front() == '#') return;
    // Unused reads both members, so they must be set before the first check that can reject the
    // line.
    number_ = number;
    line_ = line;
    if (!IsUtf8(line)) return Unused(AddressProblem::kNotUtf8);
    // The keywords are tried before the pseudonyms, so a player whose pseudonym begins with "Von:"
    // or "Web:" can be given an address only by number.
    if (const auto from = AfterKeyword(text, "Von:")) return Sender(*from);
    if (const auto web = AfterKeyword(text, "Web:")) return Web(*web);
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    const std::string_view afterDigits = TrimmedLeft(text.substr(digits));
    // Two digits at most keep stoi far from overflow. "12 : address" is a numbered line too, while
    // "007 <address>" has no colon after its digits and goes on to the pseudonym search.
    if (digits > 0 && digits <= 2 && !afterDigits.empty() && afterDigits.front() == ':') {
      const int player = std::stoi(std::string(text.substr(0, digits)));
      if (player < 1 || player > game.numPlayers) return Unused(AddressProblem::kNoPlayer);
      return Recipient(player, Mailboxes(Trimmed(afterDigits.substr(1))));
    }
    Pseudonym(Trimmed(line));
  }

 private:
  void Unused(AddressProblem problem) {
    std::string_view text = line_;
    while (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    book_.unused.push_back({number_, std::string(text), problem});
  }

  void Sender(std::string_view address) {
    // Only a usable sender blocks later ones: after a Von line with a bad address the field is
    // still empty, and the next Von line can fill it.
    if (!book_.sender.address.empty()) return Unused(AddressProblem::kRepeated);
    const std::vector<Mailbox> found = Mailboxes(address);
    if (found.size() != 1) return Unused(AddressProblem::kBadAddress);
    book_.sender = found.front();
  }

  void Web(std::string_view url) {
    if (!book_.web.empty()) return Unused(AddressProblem::kRepeated);
    if (!IsWebAddress(url)) return Unused(AddressProblem::kBadAddress);
    book_.web = std::string(url);
  }

  void Recipient(int player, const std::vector<Mailbox>& found) {
    if (found.empty()) return Unused(AddressProblem::kBadAddress);
    // The player's number is the index, so slot 0 stays empty. Addresses are appended, so several
    // lines for one player add up and a repeated address is kept twice.
    auto& list = book_.recipients[static_cast<std::size_t>(player)];
    list.insert(list.end(), found.begin(), found.end());
  }

  // "Pseudonym <address>": the longest pseudonym that the line begins with and that is
  // followed by an address in angle brackets.
  void Pseudonym(std::string_view text) {
    int player = 0;
    std::size_t length = 0;
    bool twice = false;
    bool named = false;  // a pseudonym and a blank begin the line, but no address follows
    for (int p = 1; p <= game.numPlayers; ++p) {
      for (const std::string& form : PseudonymForms(PlayerAt(p).pseudonym)) {
        // An empty pseudonym would be a prefix of every line and match them all.
        if (form.empty() || text.substr(0, form.size()) != form) continue;
        const std::string_view after = text.substr(form.size());
        const std::string_view rest = TrimmedLeft(after);
        if (rest.size() < 2 || rest.front() != '<' || rest.back() != '>') {
          named = named || after.empty() || after.front() == ' ' || after.front() == '\t';
          continue;
        }
        if (form.size() > length) {
          player = p;
          length = form.size();
          twice = false;
        } else if (form.size() == length && p != player) {
          // Both forms of one pseudonym are often equal, so only a match of the same length by a
          // different player makes the line ambiguous.
          twice = true;
        }
      }
    }
    if (player == 0) return Unused(named ? AddressProblem::kBadAddress : AddressProblem::kNoPlayer);
    if (twice) return Unused(AddressProblem::kTwoPlayers);
    std::vector<Mailbox> found = Mailboxes(TrimmedLeft(text.substr(length)));
    if (found.size() != 1) return Unused(AddressProblem::kBadAddress);
    // The name shown is the pseudonym in its console form, in which control characters are already
    // symbols, so it needs no pass through ShownName.
    found.front().name = cp437::ToUtf8(PlayerAt(player).pseudonym);
    Recipient(player, found);
  }

  AddressBook& book_;
  int number_ = 0;
  std::string_view line_;
};

}  // namespace

AddressBook ReadAddressBook(std::string_view adrText) {
  AddressBook book;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would stand before the first line's text and keep a keyword, a number
  // or a "#" there from being recognised.
  if (adrText.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    adrText.remove_prefix(kByteOrderMark.size());
  }
  Reader reader(book);
  int number = 0;
  while (!adrText.empty()) {
    const std::size_t end = adrText.find('\n');
    // Without a further line feed end is npos and substr takes all the rest, so a last line
    // without a line end is read before the loop stops.
    reader.Line(++number, adrText.substr(0, end));
    if (end == std::string_view::npos) break;
    adrText.remove_prefix(end + 1);
  }
  return book;
}

bool HasAddress(const AddressBook& book, int p) {
  // The range is tested first, so a number outside the game gives false and never reaches at(),
  // which would throw beyond the array.
  return p >= 1 && p <= game.numPlayers && !book.recipients.at(static_cast<std::size_t>(p)).empty();
}
