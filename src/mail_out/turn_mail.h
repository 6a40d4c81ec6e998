#pragma once
// The mail of a turn to each player with an address: a complete message that a mail program
// opens ready to send (X-Unsent: 1). Its text is multipart/alternative, a UTF-8 text/plain part
// (quoted-printable) with a greeting, the text report and the player's order form, and a
// text/html part with the same text in one <pre> element; attached is the turn's page, whole.

#include <ctime>
#include <string>
#include <string_view>

#include "mail_out/address_book.h"

// What every mail of a turn shares, made once per turn.
struct MailTurn {
  std::string gameName;        // UTF-8
  std::string turnName;        // "Herbst 1905", UTF-8
  std::string subject;         // "Beispiel: Auswertung Herbst 1905", UTF-8
  std::string report;          // the text report in UTF-8, lines ended by LF
  std::string turnPageUrl;     // the turn's page in the web folder on the server; may be empty
  std::string attachmentName;  // "BEISPIEL-1905-2.htm"
  std::string attachment;      // NAME.HTM made whole
};

// The turn of the game state (read before the end of the turn advances the season), its text
// report NAME.AUS and page NAME.HTM as the run wrote them, the game file's base name as the
// run names it ("BEISPIEL") and the address book (for the web folder's address).
MailTurn MailTurnOf(const AddressBook& book, std::string_view baseName, std::string_view aus,
                    std::string_view htm);

// The message to player p, who has an address (HasAddress), from the book's sender, whose
// address is not empty; `form` is the player's order form (UTF-8) and `when` the time of the
// Date header (written in UTC). The bytes of the .eml file, plain ASCII, every line ended by
// CR LF. Each call gives the mail a Message-ID of its own.
std::string PlayerMail(const MailTurn& turn, const AddressBook& book, int p, std::string_view form,
                       std::time_t when);
