#pragma once
// NAME.ADR, the game master's list of where the mails of a turn go: a UTF-8 text file with one
// line per player, "3: address" (the player's number) or "Pseudonym <address>" (the pseudonym
// exactly as in the game file), a line "Von: Name <address>" for the sender and, where the game
// has a web folder on a server, a line "Web: https://..." with its address. Blank lines and
// lines that begin with "#" are comments.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "state/game_state.h"

enum class AddressProblem {
  kNoPlayer,    // names no player of the game (an unknown pseudonym, a number out of range)
  kBadAddress,  // names a player, the sender or the web folder, but with no usable address
  kTwoPlayers,  // the pseudonym of more than one player: only the number tells them apart
  kRepeated,    // a second Von or Web line; the first one counts
  kNotUtf8,     // not UTF-8 text
};

// A line that could not be used, for the closing screen.
struct UnusedLine {
  int line = 0;
  std::string text;  // as it stands in the file, without its line end
  AddressProblem problem = AddressProblem::kNoPlayer;
};

// One address of a mail: the name shown (UTF-8, may be empty) and the address itself.
struct Mailbox {
  std::string name;
  std::string address;
  std::string domain;  // the address's domain as the DNS spells it (an umlaut domain in ASCII)

  bool operator==(const Mailbox&) const = default;
};

struct AddressBook {
  Mailbox sender;   // the Von line's; its address is empty without a usable Von line
  std::string web;  // the Web line's address; empty without one
  // The addresses of each player; a player may have several lines or several addresses.
  std::array<std::vector<Mailbox>, kMaxPlayers + 1> recipients;
  std::vector<UnusedLine> unused;
};

// The lines of NAME.ADR, placed against the players of the game state.
AddressBook ReadAddressBook(std::string_view adrText);

// Whether player p (1..numPlayers) has an address to write to.
bool HasAddress(const AddressBook& book, int p);

// The lines for the closing screen (code page 437, each at most 79 characters): every line of
// the file that could not be used, every player without an address, and, without a usable Von
// line, that no mail was written. adrName is the file's name as the run names it.
std::vector<std::string> AddressScreenLines(const AddressBook& book, std::string_view adrName);
