#include "journal/check_value.h"

#include <cstdint>

#include "gamefile/backup.h"

std::string CheckValueOf(const std::string& gameFileBytes) {
  return CheckValueOfCopy(LineCopyOf(gameFileBytes));
}

std::string CheckValueOfCopy(const std::string& copy) {
  // FNV-1a over 64 bits, with the length beside it: a changed byte anywhere changes it.
  uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : copy) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex(16, '0');
  for (int i = 15; i >= 0; --i) {
    hex[static_cast<std::size_t>(i)] = kHex[hash & 0xfu];
    hash >>= 4;
  }
  return std::to_string(copy.size()) +
         " Bytes, Pr\xc3\xbc"
         "fwert " +
         hex;
}
