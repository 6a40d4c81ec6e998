#include "console/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/run_end.h"
#include "support/console_fixture.h"

namespace {

// Every key the decoder gives for the bytes, up to the end of input.
std::vector<int> Keys(const std::string& bytes) {
  StartTestConsole(bytes);
  std::vector<int> keys;
  try {
    for (;;) keys.push_back(DecodeKey());
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.exitCode, kExitInputEnded);
  }
  return keys;
}

using V = std::vector<int>;

TEST(KeyDecoder, LineEndsAndBackspace) {
  EXPECT_EQ(Keys("a\r\nb"), (V{'a', 13, 'b'}));
  EXPECT_EQ(Keys("\n\n"), (V{13, 13}));
  EXPECT_EQ(Keys("\r\r\n\r"), (V{13, 13, 13}));
  EXPECT_EQ(Keys("\n\r"), (V{13, 13}));
  EXPECT_EQ(Keys("\x7f\b"), (V{8, 8}));
}

TEST(KeyDecoder, EscAloneAndKeySequences) {
  EXPECT_EQ(Keys("\x1b"), (V{27}));
  EXPECT_EQ(Keys("\x1b"
                 "5"),
            (V{27, '5'}));
  EXPECT_EQ(Keys("\x1b\x1b"), (V{27, 27}));
  EXPECT_EQ(Keys("\x1b[A\x1b[B\x1b[C\x1b[D"), (V{0, 72, 0, 80, 0, 77, 0, 75}));
  EXPECT_EQ(Keys("\x1bOA\x1bOH\x1bOF"), (V{0, 72, 0, 71, 0, 79}));
  EXPECT_EQ(Keys("\x1b[1;5C"), (V{0, 77}));
  EXPECT_EQ(Keys("\x1b[3~\x1b[2~\x1b[5~\x1b[6~"), (V{0, 83, 0, 82, 0, 73, 0, 81}));
  EXPECT_EQ(Keys("\x1bOP\x1b[15~\x1b[21~\x1b[23~\x1b[24~"),
            (V{0, 59, 0, 63, 0, 68, 0, 133, 0, 134}));
  EXPECT_EQ(Keys("\x1b[[A"), (V{0, 59}));
}

TEST(KeyDecoder, PasteMarkersAndUnknownSequencesAreDroppedWhole) {
  EXPECT_EQ(Keys("\x1b[200~12\x1b[201~"), (V{'1', '2'}));
  EXPECT_EQ(Keys("\x1b[99~x\x1b[?25hy\x1bOZz"), (V{'x', 'y', 'z'}));
}

TEST(KeyDecoder, Utf8BecomesCodePage437) {
  EXPECT_EQ(Keys("\xc3\xa4\xc3\x9f\xc3\x96"), (V{0x84, 0xe1, 0x99}));
  EXPECT_EQ(Keys("\xe2\x82\xac"), (V{1}));   // the euro sign has no code page 437 byte
  EXPECT_EQ(Keys("\x84x"), (V{0x84, 'x'}));  // a code page 437 byte in a key script
  EXPECT_EQ(Keys("\xc3z"), (V{0xc3, 'z'}));  // a broken sequence
}

TEST(KeyDecoder, ZeroByteCarriesAScanCode) {
  EXPECT_EQ(Keys(std::string("\0H7", 3)), (V{0, 72, '7'}));
}

}  // namespace
