#pragma once
// How a file for one player is named: the player's number in two digits, "-" and the pseudonym
// in letters and digits that every file system, mail program and web server takes as they are.

#include <string>
#include <string_view>

// "03-Joerg-Mueller" for player 3, "Jörg Müller" (the pseudonym in code page 437): ä ö ü ß
// become ae oe ue ss, Ä Ö Ü become Ae Oe Ue, ASCII letters and digits stay, and every run of
// other characters becomes one "-"; no "-" at either end, at most 40 characters of the name,
// "Spieler" when nothing is left of it.
std::string PlayerFileStem(int player, std::string_view pseudonym);

// The player's mail of the turn: PlayerFileStem + ".eml".
std::string MailFileName(int player, std::string_view pseudonym);
