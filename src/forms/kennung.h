#pragma once
// The Kennung of an order form ties it to the game, the player and the turn: the player's number,
// the turn, and a keyed hash of them under the game's secret, which only the game master holds
// (in NAME.KEY). A player cannot make the Kennung of another player or turn without the secret,
// and a form of another game, whose secret differs, matches none.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kSecretBytes = 32;

struct FormSecret {
  std::array<unsigned char, kSecretBytes> key{};
};

// The bytes of a new secret's file (ASCII with CR LF): a mark, a comment for the game master,
// and the secret from the system's random source, in hexadecimal. An error stop when there is
// no random source.
std::string NewSecretFileBytes();

// The secret that a secret's file holds (CR LF or LF); false when the bytes are not one.
bool ReadSecretFile(std::string_view bytes, FormSecret& secret);

// "3-1905-2-5d1c9a0e77ab": player, year and season, and the first 6 bytes of the keyed hash.
std::string KennungOf(const FormSecret& secret, int player, int year, int season);

// Whose form a Kennung names, checked against every player of the game.
struct KennungOwner {
  enum class Kind {
    kNobody,     // not a Kennung of this game (another game's, made up, or damaged)
    kThisTurn,   // the form of `player` for the turn of the game state
    kOtherTurn,  // the form of `player` for the turn `year`-`season`
  };
  Kind kind = Kind::kNobody;
  int player = 0;
  int year = 0;
  int season = 0;
};

// The owner of the Kennung text (blanks around it ignored), for the turn year-season of a game
// with numPlayers players.
KennungOwner WhoseKennung(std::string_view text, const FormSecret& secret, int year, int season,
                          int numPlayers);
