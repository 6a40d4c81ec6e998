#pragma once
// The order form of one player for the turn of the game state: UTF-8 text with CR LF that the
// player fills in inside any mail program. The lines to fill are the country lines, one for every
// country that takes orders this turn; each ends in a colon, and the value goes after it.
//
//   torvel-Zugformular 1
//   Partie: Beispiel
//   Zug: 1905-2 (Herbst 1905), Abgabe bis 12.04.2003.
//   Spieler 3: Cora
//   Kennung: 3-1905-2-5d1c9a0e77ab
//   Bargeld: 446.00 Kj
//   # (how to fill it in, on a few comment lines)
//   Land 1, England (Pfund, Kurs 1.50, Bestand 100):
//   # Land 2: Frankreich (Franc, Kurs 1.20, Bestand 0) and a long name that does not fit.
//   Land 2:
//   Ende des Zugformulars
//
// The form's own lines are known by how they begin (form_reader.h); what follows the label is
// for people and may come back changed by a mail program.

#include <string>
#include <string_view>
#include <vector>

#include "forms/kennung.h"

inline constexpr std::string_view kFormFirstLine = "torvel-Zugformular 1";
inline constexpr std::string_view kFormLastLine = "Ende des Zugformulars";

// The form's lines (code page 437). `deadline` (code page 437) is left out when empty.
std::vector<std::string> FormLines(int player, std::string_view deadline, const FormSecret& secret);

// The form as its file holds it: the lines in UTF-8, each ended by CR LF.
std::string FormText(int player, std::string_view deadline, const FormSecret& secret);

// "03-Cora.txt": the player's file stem (player_file_name.h), which his mail shares.
std::string FormFileName(int player);
