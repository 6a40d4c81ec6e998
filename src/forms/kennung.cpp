/*
 * Makes and checks the Kennung of a form, and writes and reads the file of the key behind it.
 * KennungOf hashes player, year and season under the key; WhoseKennung reads the three numbers
 * back from a text, makes the Kennung for them again and compares the hashes, so no list of issued
 * ones is needed. NewSecretFileBytes and ReadSecretFile are two sides of one file format and have
 * to change together.
 */
#include "forms/kennung.h"

#include <sodium.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "state/cp437.h"
#include "state/run_end.h"

namespace {

// ReadSecretFile compares the whole first line with this mark, so a change here makes existing key
// files unreadable.
constexpr std::string_view kSecretMark = "torvel-Schluessel 1";
// Shown as 12 hexadecimal digits. Another value makes the Kennungen of forms already sent out fail
// the length check in SameHash.
constexpr std::size_t kHashBytes = 6;
constexpr char kHexDigits[] = "0123456789abcdef";

void EnsureSodium() {
  // sodium_init returns 1 when the library is already running, so only a negative result is a
  // failure and repeated calls do no harm.
  if (sodium_init() < 0) {
    ErrorStop(
        std::string("Die Bibliothek libsodium lässt sich nicht starten: kein Schlüssel "
                    "für die Kennung der Zugformulare."_cp));
  }
}

std::string Hex(const unsigned char* bytes, std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) {
    text += kHexDigits[bytes[i] >> 4];
    text += kHexDigits[bytes[i] & 0xF];
  }
  return text;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The lines are views into `bytes`, which must outlive them. A line end at the very end of the
// file adds no empty line after it.
std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A decimal number of a Kennung: an optional minus sign and at most six digits (a year or a
// season of a 16-bit field, a player number).
std::optional<int> Number(std::string_view& text) {
  // A minus sign here belongs to the number, as the dash between two numbers is taken by Dash
  // first: in "3--5-2" the year is -5.
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  int value = 0;
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    // A seventh digit fails before it is added, so the value stays within 999999 and cannot
    // overflow.
    if (digits == 6) return std::nullopt;
    value = value * 10 + (text[digits] - '0');
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  text.remove_prefix(digits);
  return negative ? -value : value;
}

bool Dash(std::string_view& text) {
  if (text.empty() || text.front() != '-') return false;
  text.remove_prefix(1);
  return true;
}

bool SameHash(std::string_view written, const std::string& made) {
  // sodium_memcmp reads the same count of bytes from both sides, so the lengths must agree first.
  // This also refuses a hash with text after it.
  if (written.size() != made.size()) return false;
  std::string lower(written);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  }
  // Takes the same time wherever the first difference stands. Capitals were lowered above because
  // Hex writes small letters.
  return sodium_memcmp(lower.data(), made.data(), made.size()) == 0;
}

}  // namespace

std::string NewSecretFileBytes() {
  EnsureSodium();
  FormSecret secret;
  randombytes_buf(secret.key.data(), secret.key.size());
  std::string bytes(kSecretMark);
  bytes += "\r\n# Der Schluessel der Kennungen in den Zugformularen dieser Partie.\r\n";
  bytes += "# Nur fuer den Spielleiter: nie weitergeben, nie mitschicken.\r\n";
  bytes += Hex(secret.key.data(), secret.key.size());
  bytes += "\r\n";
  // sodium_memzero is not optimised away as a plain fill of a dying object may be. The returned
  // text still carries the key, in hexadecimal.
  sodium_memzero(secret.key.data(), secret.key.size());
  return bytes;
}

// Wants the mark, then exactly one line of 64 hexadecimal digits among blank lines and comments.
// On false, `secret` may already be partly overwritten and must not be used.
bool ReadSecretFile(std::string_view bytes, FormSecret& secret) {
  const std::vector<std::string_view> lines = Lines(bytes);
  if (lines.empty() || lines[0] != kSecretMark) return false;
  int found = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = Trimmed(lines[i]);
    if (line.empty() || line.front() == '#') continue;
    if (line.size() != 2 * kSecretBytes || ++found > 1) return false;
    for (std::size_t k = 0; k < kSecretBytes; ++k) {
      const int high = HexValue(line[2 * k]);
      const int low = HexValue(line[2 * k + 1]);
      if (high < 0 || low < 0) return false;
      secret.key[k] = static_cast<unsigned char>(high * 16 + low);
    }
  }
  return found == 1;
}

std::string KennungOf(const FormSecret& secret, int player, int year, int season) {
  EnsureSodium();
  const std::string turn =
      std::to_string(player) + "-" + std::to_string(year) + "-" + std::to_string(season);
  // The purpose goes into the hashed text, so this key hashes nothing else to the same value.
  const std::string message = "torvel-Kennung 1:" + turn;
  // The hash is made at the library's smallest size, 16 bytes, and cut to kHashBytes afterwards.
  // BLAKE2b mixes the output size into the result, so another buffer size would change every
  // Kennung.
  unsigned char hash[crypto_generichash_BYTES_MIN];
  crypto_generichash(hash, sizeof(hash), reinterpret_cast<const unsigned char*>(message.data()),
                     message.size(), secret.key.data(), secret.key.size());
  return turn + "-" + Hex(hash, kHashBytes);
}

KennungOwner WhoseKennung(std::string_view text, const FormSecret& secret, int year, int season,
                          int numPlayers) {
  // Each step takes its part off the front: "3-1905-2-5d1c9a0e77ab" leaves the 12 digits of the
  // hash in `rest`. A part that does not read gives the default owner, kNobody.
  std::string_view rest = Trimmed(text);
  const std::optional<int> player = Number(rest);
  if (!player || !Dash(rest)) return {};
  const std::optional<int> writtenYear = Number(rest);
  if (!writtenYear || !Dash(rest)) return {};
  const std::optional<int> writtenSeason = Number(rest);
  if (!writtenSeason || !Dash(rest)) return {};
  if (*player < 1 || *player > numPlayers) return {};
  // Made for the turn that is written, not for the current one, so that a genuine form of another
  // turn is told apart from a wrong Kennung.
  const std::string made = KennungOf(secret, *player, *writtenYear, *writtenSeason);
  // Only the hash is compared, as the numbers have gone into it; a player written as 03 therefore
  // counts as 3.
  if (!SameHash(rest, made.substr(made.size() - 2 * kHashBytes))) return {};
  KennungOwner owner{KennungOwner::Kind::kOtherTurn, *player, *writtenYear, *writtenSeason};
  if (*writtenYear == year && *writtenSeason == season) owner.kind = KennungOwner::Kind::kThisTurn;
  return owner;
}
