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
    // The loop has no exit of its own: the RunEnd thrown at the end of the input leaves it. The
    // vector lives outside the try, so the keys gathered until then survive.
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
  // Only a line feed right after a carriage return is swallowed: \r\r\n\r is three Enters, and
  // \n\r is two.
  EXPECT_EQ(Keys("\r\r\n\r"), (V{13, 13, 13}));
  EXPECT_EQ(Keys("\n\r"), (V{13, 13}));
  EXPECT_EQ(Keys("\x7f\b"), (V{8, 8}));
}

// The bytes that real terminals send for the keys of the PC keyboard, and garbage.
TEST(KeyDecoder, KeySequencesOfRealTerminalsAndGarbage) {
  const std::string longParameters(40, '1');
  struct Case {
    const char* what;
    std::string bytes;
    V keys;
  };
  const Case cases[] = {
      {"xterm cursor keys", "\x1b[A\x1b[B\x1b[C\x1b[D", {0, kUp, 0, kDown, 0, kRight, 0, kLeft}},
      {"xterm cursor keys, application mode", "\x1bOA\x1bOD", {0, kUp, 0, kLeft}},
      {"xterm Home and End", "\x1b[H\x1b[F", {0, kHome, 0, kEnd}},
      {"xterm Home and End, application mode", "\x1bOH\x1bOF", {0, kHome, 0, kEnd}},
      {"xterm Ins Del PgUp PgDn",
       "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {0, kIns, 0, kDel, 0, kPgUp, 0, kPgDn}},
      {"xterm F1 to F4 (SS3)", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0, kF1, 0, kF2, 0, kF3, 0, kF4}},
      {"xterm F1 with Shift (CSI)", "\x1b[1;2P", {0, kF1}},
      {"xterm F5 to F12",
       "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {0, kF5, 0, kF6, 0, kF7, 0, kF8, 0, kF9, 0, kF10, 0, kF11, 0, kF12}},
      {"xterm Ctrl-Right and Shift-F5", "\x1b[1;5C\x1b[15;2~", {0, kRight, 0, kF5}},
      {"VT220 and tmux Home and End", "\x1b[1~\x1b[4~", {0, kHome, 0, kEnd}},
      {"rxvt Home, End, F1 to F4",
       "\x1b[7~\x1b[8~\x1b[11~\x1b[12~\x1b[13~\x1b[14~",
       {0, kHome, 0, kEnd, 0, kF1, 0, kF2, 0, kF3, 0, kF4}},
      {"Linux console F1 to F5",
       "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {0, kF1, 0, kF2, 0, kF3, 0, kF4, 0, kF5}},
      {"Esc alone, before a digit, twice",
       "\x1b"
       "5\x1b\x1b",
       {27, '5', 27, 27}},
      {"bracketed paste markers are dropped", "\x1b[200~12\x1b[201~", {'1', '2'}},
      {"unknown sequences are dropped", "\x1b[99~x\x1b[?25hy\x1bOZz\x1b[[Fw", {'x', 'y', 'z', 'w'}},
      {"a sequence longer than the bound is dropped whole",
       "\x1b[" + longParameters + "mx\x1b[" + longParameters + longParameters + "~y",
       {'x', 'y'}},
      {"a sequence cut off by Enter is Esc, its bytes, Enter", "\x1b[\r", {27, '[', 13}},
      {"... with its parameters", "\x1b[1;5\r\n7", {27, '[', '1', ';', '5', 13, '7'}},
      {"... an SS3 one", "\x1bO\r", {27, 'O', 13}},
      {"... the Linux console's", "\x1b[[\r", {27, '[', '[', 13}},
      {"... by Backspace", "\x1b[2\x7f", {27, '[', '2', 8}},
      {"... by another sequence", "\x1b[1\x1b[A", {27, '[', '1', 0, kUp}},
      {"... by the end of the input", "\x1b[12", {27, '[', '1', '2'}},
      {"a cut-off sequence longer than the bound is dropped up to the byte that cut it",
       "\x1b[" + longParameters + "\r",
       {13}},
  };
  for (const Case& c : cases) EXPECT_EQ(Keys(c.bytes), c.keys) << c.what;
}

TEST(KeyDecoder, Utf8BecomesCodePage437) {
  EXPECT_EQ(Keys("\xc3\xa4\xc3\x9f\xc3\x96"), (V{0x84, 0xe1, 0x99}));
  EXPECT_EQ(Keys("\xe2\x82\xac"), (V{1}));             // the euro sign has no code page 437 byte
  EXPECT_EQ(Keys("\x84x"), (V{0x84, 'x'}));            // a code page 437 byte in a key script
  EXPECT_EQ(Keys("\xc3z"), (V{0xc3, 'z'}));            // a broken sequence
  EXPECT_EQ(Keys("\xe2\x96x"), (V{0xe2, 0x96, 'x'}));  // ... cut after its second byte
}

// Forms that the file names' decoder refuses are no characters for the keys either: an overlong
// "A" must not type an A, nor an overlong Enter end a line.
TEST(KeyDecoder, FormsThatAreNoCharactersAreRefusedKeys) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"an overlong A", "\xc1\x81"},
      {"an overlong CR", "\xc0\x8d"},
      {"an overlong three-byte A", "\xe0\x81\x81"},
      {"an overlong four-byte umlaut", "\xf0\x80\x83\xa4"},
      {"a surrogate", "\xed\xa0\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(Keys(c.bytes + "7"), (V{1, '7'})) << c.what;
}

// The dialogues see the codes of the PC keyboard, whatever the terminal sends.
TEST(KeyDecoder, KeysArriveAsThePcScanCodes) {
  EXPECT_EQ(Keys("\x1b[A\x1b[D\x1b[6~\x1b[3~\x1bOP\x1b[21~\x1b[23~\x1b[24~"),
            (V{0, 72, 0, 75, 0, 81, 0, 83, 0, 59, 0, 68, 0, 133, 0, 134}));
}

TEST(KeyDecoder, ZeroByteCarriesAScanCode) {
  // The length is given because a string built from the bare literal would end at its first zero
  // byte.
  EXPECT_EQ(Keys(std::string("\0H7", 3)), (V{0, 72, '7'}));
  // A 0 with the scan code 0 takes nothing after it.
  EXPECT_EQ(Keys(std::string("\0\0x", 3)), (V{0, 0, 'x'}));
}

TEST(KeyDecoder, CtrlABeforeTheKeysIsAKeyOfItsOwn) {
  // The literal is split because \x01B would be read as one longer hex escape.
  EXPECT_EQ(Keys("\x01"
                 "BSP\r"),
            (V{1, 'B', 'S', 'P', 13}));
}

}  // namespace
