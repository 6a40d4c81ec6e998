// UTF-8 names from the file system read as code page 437 text.

#include <gtest/gtest.h>

#include <string>

#include "state/cp437.h"

namespace {

struct Utf8Case {
  const char* name;
  std::string utf8;
  bool valid;
  std::string text;  // code page 437, when valid
};

TEST(Utf8, NamesFromTheFileSystemReadAsCodePage437) {
  const Utf8Case cases[] = {
      {"ASCII", "BSP.DAT", true, "BSP.DAT"},
      {"umlauts and sharp s", "M\xc3\x9cN \xc3\xa4\xc3\xb6\xc3\x9f", true, "M\x9aN \x84\x94\xe1"},
      {"a three-byte character", "\xe2\x96\x91", true, "\xb0"},
      {"a character code page 437 lacks", "\xe2\x82\xac", false, ""},
      {"a cut character", "M\xc3", false, ""},
      {"a stray continuation byte", "\x9a", false, ""},
      {"an overlong slash", "\xc0\xaf", false, ""},
      {"an overlong umlaut", "\xe0\x83\xa4", false, ""},
      {"a surrogate", "\xed\xb2\x80", false, ""},
      {"past U+10FFFF", "\xf4\x90\x80\x80", false, ""},
      {"a four-byte character", "\xf0\x9f\x98\x80", false, ""},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "vorher";
    EXPECT_EQ(cp437::FromUtf8(c.utf8, text), c.valid);
    if (c.valid) {
      EXPECT_EQ(text, c.text);
      EXPECT_EQ(cp437::ToUtf8(text), c.utf8);
    }
  }
}

}  // namespace

namespace {

// The one decoder of every UTF-8 text: a surrogate or a code point past U+10FFFF is not a
// character, whatever table it is then looked up in.
TEST(Utf8, TheDecoderRefusesWhatIsNoCharacter) {
  for (const std::string bytes : {"\xed\xa0\x80", "\xed\xbf\xbf", "\xf4\x90\x80\x80", "\xc1\x81"}) {
    std::size_t at = 0;
    EXPECT_EQ(cp437::DecodeUtf8At(bytes, at), -1) << bytes;
    EXPECT_EQ(at, 0u);
  }
  std::size_t at = 0;
  EXPECT_EQ(cp437::DecodeUtf8At("\xf4\x8f\xbf\xbf", at), 0x10FFFF);
  EXPECT_EQ(at, 4u);
}

}  // namespace
