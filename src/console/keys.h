#pragma once
// The key decoder: turns the bytes of standard input (a terminal in raw mode, or a key script on
// a pipe or file) into the keys of the PC keyboard that the dialogues expect.
//
// - CR, LF and the pair CR LF are each one Enter (13); 127 and 8 are Backspace (8).
// - ESC alone is Esc (27). ESC followed by "[" or "O" (on a terminal within a short wait)
//   starts a key sequence, which ends at its final byte (0x40..0x7E): cursor, editing and
//   function keys come out as the character 0 followed by their PC scan code; bracketed-paste
//   markers and unknown sequences are dropped whole, however long. A sequence broken off by
//   any other byte before its final one (a control byte, a wait that runs out, the end of the
//   input) was none: Esc, the introducer and what followed arrive as the keys they are, then
//   the byte that broke it off as its own key. One of more than 32 bytes is garbage and is
//   dropped up to its end.
// - A 0 byte in a key script is passed on with the byte after it as its scan code.
// - UTF-8 is turned into the code page 437 byte; a character without one, and a form that is
//   no character (overlong, a surrogate), arrives as Ctrl-A (1), which every dialogue refuses.
//   A sequence cut short by another byte was no UTF-8: its bytes are taken as code page 437.

// The keys that the dialogues tell apart.
inline constexpr int kEnter = 13;
inline constexpr int kBackspace = 8;
inline constexpr int kEsc = 27;

// The PC scan codes of the keys without a character, which follow the character 0.
inline constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
                     kF9 = 67, kF10 = 68, kF11 = 133, kF12 = 134;
inline constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                     kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;

// The next key; at the end of input the run ends with exit code 2.
int DecodeKey();

// Forgets decoder state (a pending scan code or CR), for tests.
void ResetKeyDecoder();
