// Reading one reply file on any bytes: never a crash, an access out of bounds, a leak or a hang.
// Every form that could be taken holds only orders the order screen allows, and the lines for
// the game master fit the console and carry no control character.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "forms/form_test_game.h"
#include "fuzz_support.h"
#include "mail_in/replies.h"
#include "mail_in/replies_text.h"
#include "state/order_bounds.h"

namespace {

// The name decides little (an Outlook .msg, an HTML file, winmail.dat); the last byte picks one,
// so that the seeds keep their meaning.
std::string NameFor(const uint8_t* data, std::size_t size) {
  static const char* const names[] = {"antwort.eml", "Posteingang", "antwort.htm", "antwort.txt"};
  return names[size == 0 ? 0 : data[size - 1] % 4];
}

void CheckForm(const FoundForm& form) {
  if (form.owner.kind == KennungOwner::Kind::kNobody || !form.problems.empty()) return;
  const Player& player = PlayerAt(form.owner.player);
  for (int c = 1; c <= kMaxCountries; ++c) {
    const int32_t order = form.orders[static_cast<std::size_t>(c)];
    const bool open = c <= game.numCountries && CountryAt(c).centres != 0;
    const int32_t lowest = open ? -LargestSale(player.holdings[static_cast<std::size_t>(c)]) : 0;
    if (order < lowest || order > (open ? kPurchaseLimit : 0)) {
      Fail("an order beyond the bounds of the order screen", std::to_string(order));
    }
  }
}

void CheckLine(const std::string& line) {
  std::size_t columns = 0;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) Fail("a control character in a line for the terminal", line);
    columns += (byte & 0xC0) != 0x80;
  }
  if (columns > kReplyTextWidth) Fail("a line wider than the console", line);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFormTestGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<ReplyFile> files{ReadReplyFile(NameFor(data, size), bytes, 0, TestSecret())};
  for (const ReplyMessage& message : files[0].messages) {
    if (message.counting >= static_cast<int>(message.forms.size())) Fail("no such form counts");
    for (const FoundForm& form : message.forms) CheckForm(form);
  }
  RepliesResult result;
  ChooseReplies(files, result);
  for (int p = 1; p <= game.numPlayers; ++p) {
    const PlayerReply& reply = result.players[static_cast<std::size_t>(p)];
    if (reply.kind == ReplyKind::kRefused && reply.problems.empty()) Fail("refused without why");
  }
  for (const std::string& line : RepliesText(result, "F.EIN")) CheckLine(line);
  return 0;
}
