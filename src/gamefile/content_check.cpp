/*
 * Folds a byte string into 64 bits and spells them as hexadecimal text. ContentCheck hands the
 * bytes to Xxh64, which takes blocks of 32 through four lanes, merges the lanes, takes the rest in
 * steps of 8, 4 and 1 bytes and mixes the bits at the end. The sums and products are unsigned and
 * wrap at 64 bits, which the algorithm counts on.
 */
#include "gamefile/content_check.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87u;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Fu;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9u;
constexpr uint64_t kPrime4 = 0x85EBCA77C2B2AE63u;
constexpr uint64_t kPrime5 = 0x27D4EB2F165667C5u;

// bits must lie in 1 to 63: with 0 the right shift would be by 64, which is undefined.
uint64_t Rotl(uint64_t v, int bits) {
  return (v << bits) | (v >> (64 - bits));
}

// Little-endian reads, whatever the machine's byte order.
uint64_t Read64(const unsigned char* p) {
  uint64_t v = 0;
  // Copied, not read through a cast pointer, since p may stand at an address not aligned for the
  // type.
  std::memcpy(&v, p, sizeof(v));
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

uint64_t Read32(const unsigned char* p) {
  uint32_t v = 0;
  std::memcpy(&v, p, sizeof(v));
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}

uint64_t Round(uint64_t acc, uint64_t input) {
  acc += input * kPrime2;
  acc = Rotl(acc, 31);
  return acc * kPrime1;
}

uint64_t MergeRound(uint64_t acc, uint64_t lane) {
  acc ^= Round(0, lane);
  return acc * kPrime1 + kPrime4;
}

uint64_t Xxh64(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = p + bytes.size();
  uint64_t h = 0;
  if (bytes.size() >= 32) {
    uint64_t v1 = kPrime1 + kPrime2;
    uint64_t v2 = kPrime2;
    uint64_t v3 = 0;
    uint64_t v4 = 0 - kPrime1;
    for (; end - p >= 32; p += 32) {
      v1 = Round(v1, Read64(p));
      v2 = Round(v2, Read64(p + 8));
      v3 = Round(v3, Read64(p + 16));
      v4 = Round(v4, Read64(p + 24));
    }
    h = Rotl(v1, 1) + Rotl(v2, 7) + Rotl(v3, 12) + Rotl(v4, 18);
    h = MergeRound(h, v1);
    h = MergeRound(h, v2);
    h = MergeRound(h, v3);
    h = MergeRound(h, v4);
  } else {
    h = kPrime5;
  }
  h += bytes.size();
  // 45 bytes, for instance, leave 13 after one block of 32: one step of 8, one of 4 and one single
  // byte.
  for (; end - p >= 8; p += 8) h = Rotl(h ^ Round(0, Read64(p)), 27) * kPrime1 + kPrime4;
  if (end - p >= 4) {
    h = Rotl(h ^ (Read32(p) * kPrime1), 23) * kPrime2 + kPrime3;
    p += 4;
  }
  for (; p < end; ++p) h = Rotl(h ^ (*p * kPrime5), 11) * kPrime1;
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime3;
  h ^= h >> 32;
  return h;
}

}  // namespace

std::string ContentCheck(std::string_view bytes) {
  uint64_t hash = Xxh64(bytes);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex(16, '0');
  // Filled from the last digit back, so leading zeros stay: 0x2f gives fourteen zeros and then 2f.
  for (int i = 15; i >= 0; --i) {
    hex[static_cast<std::size_t>(i)] = kHex[hash & 0xfu];
    hash >>= 4;
  }
  return hex;
}
