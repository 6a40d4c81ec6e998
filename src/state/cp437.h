#pragma once
// Code page 437 is the character set of every text inside the program and of every file it
// writes. Fixed texts are written as UTF-8 in the source and turned into code page 437 bytes
// at compile time with the _cp literal, so "Veränderung:"_cp holds the byte 132 for the ä.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp437 {

// Unicode code point of every code page 437 byte, as the PC console shows it.
inline constexpr std::array<char32_t, 256> kUnicode = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',
    U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',
    U'@',      U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',
    U'X',      U'Y',      U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',
    U'`',      U'a',      U'b',      U'c',      U'd',      U'e',      U'f',      U'g',
    U'h',      U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'{',      U'|',      U'}',      U'~',      U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// The code page 437 byte of a code point, or -1 when there is none. ASCII maps to itself;
// above it only the characters of the upper half are found.
constexpr int FromUnicode(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int b = 0x80; b < 0x100; ++b) {
    if (kUnicode[static_cast<std::size_t>(b)] == cp) return b;
  }
  return -1;
}

// The UTF-8 form of a code point of the table, of one to three bytes.
struct Utf8Form {
  std::array<char, 3> bytes{};
  uint8_t length = 0;
};

constexpr Utf8Form EncodeUtf8(char32_t cp) {
  if (cp < 0x80) return {{static_cast<char>(cp), 0, 0}, 1};
  if (cp < 0x800) {
    return {{static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F)), 0}, 2};
  }
  return {{static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
           static_cast<char>(0x80 | (cp & 0x3F))},
          3};
}

constexpr std::array<Utf8Form, 256> MakeUtf8Forms() {
  std::array<Utf8Form, 256> forms{};
  for (std::size_t b = 0; b < forms.size(); ++b) forms[b] = EncodeUtf8(kUnicode[b]);
  return forms;
}

// The UTF-8 form of every code page 437 byte, worked out when the program is built. Control
// bytes have their glyphs' forms, so a text never sends a control character to the terminal.
inline constexpr std::array<Utf8Form, 256> kUtf8Forms = MakeUtf8Forms();

// Appends the UTF-8 form of one code page 437 byte.
inline void AppendUtf8(std::string& out, unsigned char byte) {
  const Utf8Form& form = kUtf8Forms[byte];
  if (form.length == 1) {
    out.push_back(form.bytes[0]);
  } else {
    out.append(form.bytes.data(), form.length);
  }
}

// The UTF-8 form of a whole code page 437 text, appended to out or as a string.
void AppendUtf8(std::string& out, std::string_view text);
std::string ToUtf8(std::string_view text);

// The code page 437 form of a UTF-8 text; false when the text is not UTF-8 or holds a
// character that code page 437 does not have. Control characters stay themselves.
bool FromUtf8(std::string_view utf8, std::string& text);

template <std::size_t N>
struct Cp437Text {
  char bytes[N + 1]{};
  std::size_t size = 0;
};

// The length of the UTF-8 sequence that a byte begins: 2 to 4 for a lead byte, 1 for ASCII, 0
// for a byte that begins none (a continuation byte, 0xF8 and above).
constexpr std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// The code point of the UTF-8 character at i, which moves past it; -1 for bytes that are not
// UTF-8 (cut, overlong, a surrogate, past U+10FFFF or stray continuation bytes). Every UTF-8
// text of the program, the keys included, is read through it.
constexpr long DecodeUtf8At(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const std::size_t len = Utf8SequenceLength(b);
  if (len == 0 || i + len > s.size()) return -1;
  constexpr unsigned char kLeadBits[] = {0, 0x7Fu, 0x1Fu, 0x0Fu, 0x07u};
  auto cp = static_cast<char32_t>(b & kLeadBits[len]);
  for (std::size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (c & 0x3Fu);
  }
  // Overlong forms would let two spellings stand for one character; surrogates and code points
  // past U+10FFFF are no characters at all.
  if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) {
    return -1;
  }
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return -1;
  i += len;
  return static_cast<long>(cp);
}

template <char... Cs>
consteval auto Convert() {
  constexpr char in[] = {Cs..., '\0'};
  constexpr std::size_t n = sizeof...(Cs);
  Cp437Text<n> out{};
  std::size_t i = 0;
  while (i < n) {
    const long cp = DecodeUtf8At(std::string_view(in, n), i);
    if (cp < 0) throw "a text that is not UTF-8";
    const int mapped = FromUnicode(static_cast<char32_t>(cp));
    if (mapped < 0) throw "character without a code page 437 byte";
    out.bytes[out.size++] = static_cast<char>(mapped);
  }
  return out;
}

template <char... Cs>
inline constexpr auto kConverted = Convert<Cs...>();

}  // namespace cp437

// The characters come as a template pack (a GNU extension that GCC and Clang share), which
// keeps the converted bytes in static storage, one copy per literal.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#ifdef __clang__
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
template <typename CharT, CharT... Cs>
constexpr std::string_view operator""_cp() {
  return std::string_view(cp437::kConverted<Cs...>.bytes, cp437::kConverted<Cs...>.size);
}
#pragma GCC diagnostic pop
