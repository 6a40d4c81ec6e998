#include "console/keys.h"

#include <string>

#include "console/terminal.h"
#include "state/cp437.h"
#include "state/run_end.h"

namespace {

constexpr int kSequenceWaitMs = 40;  // how long an ESC waits for the rest of a key sequence
constexpr int kUnknownCharacter = 1;
// Parameter and intermediate bytes kept of one sequence; a longer one is garbage, dropped up
// to its end.
constexpr std::size_t kSequenceBound = 32;

int pendingScan = -1;
int pushedBack = -1;    // a byte read ahead, decoded as any other
std::string brokenOff;  // bytes of a sequence that was none, each delivered as its key
std::size_t brokenPos = 0;
bool lastWasCR = false;

int Next(int timeoutMs) {
  if (pushedBack >= 0) {
    const int b = pushedBack;
    pushedBack = -1;
    return b;
  }
  return NextInputByte(timeoutMs);
}

// A byte that belongs to a sequence already begun: waits briefly on a terminal only.
int Follow() {
  return Next(InputIsTerminal() ? kSequenceWaitMs : 0);
}

// The key of "ESC [ code ~".
int TildeKey(int code) {
  switch (code) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return kF1 + (code - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return kF6 + (code - 17);
    case 23:
      return kF11;
    case 24:
      return kF12;
    default:
      return -1;  // bracketed paste (200, 201) and the rest are dropped
  }
}

// The key of "ESC [ final" or "ESC O final".
int FinalKey(int final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return kF1 + (final - 'P');
    default:
      return -1;
  }
}

constexpr int kDropped = -1;
constexpr int kBrokenOff = -2;

// After ESC and its introducer ("[" or "O"): parameter bytes (0x30..0x3F), intermediate bytes
// (0x20..0x2F), then the final byte (0x40..0x7E). Returns the scan code, kDropped, or
// kBrokenOff when a byte outside 0x20..0x7E (or a wait or the end of the input) came before
// the final byte: `seen` then holds the bytes after the introducer, and that byte is pushed
// back. A sequence that passes the bound is dropped up to its end, a byte that breaks it off
// included in the end but not in the drop.
int ReadSequence(char introducer, std::string& seen) {
  int first = -1;  // the first parameter; later ones (modifiers) do not change the key
  bool firstDone = false;
  for (;;) {
    const int b = Follow();
    if (b < 0x20 || b > 0x7E) {
      if (b >= 0) pushedBack = b;
      return seen.size() <= kSequenceBound ? kBrokenOff : kDropped;
    }
    if (seen.size() <= kSequenceBound) seen.push_back(static_cast<char>(b));
    if (b >= 0x40) {
      if (seen.size() > kSequenceBound) return kDropped;
      if (introducer == '[' && seen == "[") continue;  // the Linux console's F1 to F5
      if (introducer == '[' && seen.size() == 2 && seen[0] == '[') {
        return b >= 'A' && b <= 'E' ? kF1 + (b - 'A') : kDropped;
      }
      if (b == '~') return introducer == '[' ? TildeKey(first) : kDropped;
      return FinalKey(b);
    }
    if (b >= '0' && b <= '9' && !firstDone) {
      first = (first < 0 ? 0 : first) * 10 + (b - '0');
      if (first > 1000) first = 1000;
    } else if (b >= 0x30 && b <= 0x3F) {
      firstDone = true;  // ";" and the rest end the first parameter
    }
  }
}

// ESC and the byte after it. A key sequence gives its key as 0 and a pending scan code;
// otherwise Esc.
int DecodeEscape() {
  const int b2 = Follow();
  if (b2 != '[' && b2 != 'O') {
    if (b2 >= 0) pushedBack = b2;
    return kEsc;
  }
  std::string seen;
  const int scan = ReadSequence(static_cast<char>(b2), seen);
  if (scan == kBrokenOff) {
    // No sequence: Esc now, then the introducer and what followed it, each as its key.
    brokenOff.assign(1, static_cast<char>(b2));
    brokenOff += seen;
    brokenPos = 0;
    return kEsc;
  }
  if (scan < 0) return -1;
  pendingScan = scan;
  return 0;
}

// A byte of 0x80 and above: the lead of a UTF-8 character, which arrives as its code page 437
// byte. The character is decoded as every UTF-8 text of the program is, so a form that the file
// names refuse (overlong, a surrogate) is refused here too, as an unknown key. A sequence that
// another byte cuts short was no UTF-8: its bytes are code page 437 keys, each on its own.
int DecodeUtf8(int lead) {
  const std::size_t length = cp437::Utf8SequenceLength(static_cast<unsigned char>(lead));
  if (length < 2) return lead;
  std::string sequence(1, static_cast<char>(lead));
  while (sequence.size() < length) {
    const int b = Follow();
    if (b < 0 || (b & 0xC0) != 0x80) {
      if (b >= 0) pushedBack = b;
      brokenOff = sequence.substr(1);
      brokenPos = 0;
      return lead;
    }
    sequence.push_back(static_cast<char>(b));
  }
  std::size_t at = 0;
  const long cp = cp437::DecodeUtf8At(sequence, at);
  const int mapped = cp < 0 ? -1 : cp437::FromUnicode(static_cast<char32_t>(cp));
  return mapped >= 0 ? mapped : kUnknownCharacter;
}

}  // namespace

void ResetKeyDecoder() {
  pendingScan = -1;
  pushedBack = -1;
  brokenOff.clear();
  brokenPos = 0;
  lastWasCR = false;
}

int DecodeKey() {
  if (pendingScan >= 0) {
    const int scan = pendingScan;
    pendingScan = -1;
    return scan;
  }
  if (brokenPos < brokenOff.size()) {
    return static_cast<unsigned char>(brokenOff[brokenPos++]);
  }
  for (;;) {
    const int b = Next(-1);
    if (b < 0) InputEnded();
    const bool wasCR = lastWasCR;
    lastWasCR = b == 13;
    if (b == 10 && wasCR) continue;
    switch (b) {
      case 13:
      case 10:
        return kEnter;
      case 8:
      case 127:
        return kBackspace;
      case 0: {
        const int scan = Next(-1);
        if (scan < 0) InputEnded();
        pendingScan = scan;
        return 0;
      }
      case kEsc: {
        const int key = DecodeEscape();
        if (key < 0) continue;  // a sequence without a key of the PC keyboard
        return key;
      }
      default:
        if (b >= 0x80) return DecodeUtf8(b);
        return b;
    }
  }
}
