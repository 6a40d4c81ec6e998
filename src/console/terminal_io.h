#pragma once
// The seam behind the terminal (terminal.h): where the bytes of the keys come from and where the
// mirror's bytes go. The program's own is its standard input and output (tty.h); tests put a
// string of keys and a buffer in its place (test_terminal.h). The terminal's wait for a key is
// the same whichever stands behind it.

#include <cstddef>
#include <cstdint>
#include <string_view>

// What a look at the input, or a wait for it, found.
enum class Input : uint8_t {
  kBytes,        // a look read bytes; a wait found bytes, which the next look reads
  kNone,         // a look found none waiting; a wait's time ran out
  kEnded,        // the input is at its end, or can be read no more
  kInterrupted,  // a signal came first
  kEvent,        // a change of size or a resume came first, to be taken with TakeEvent
  kRetry,        // nothing came of it; look again
};

enum class TerminalEvent : uint8_t { kNone, kResized, kResumed };

class TerminalIo {
 public:
  // Reads the bytes that are waiting, at most size of them into buf, without waiting for any;
  // kBytes with their count in n.
  virtual Input ReadWaiting(char* buf, std::size_t size, std::size_t& n) = 0;
  // Waits until bytes are waiting, for at most timeoutMs (< 0: as long as it takes).
  virtual Input Await(int timeoutMs) = 0;
  // The change of size or the resume after a stop that came since the last call, if any; after
  // a resume the terminal is in raw mode again.
  virtual TerminalEvent TakeEvent() = 0;
  // Writes all of bytes, or as much as the terminal takes.
  virtual void Write(std::string_view bytes) = 0;
  // Keys come from a terminal (a key sequence then needs a short wait for its rest).
  virtual bool InputIsTerminal() const = 0;
  // The size of the terminal that shows the picture; false when it has none to tell.
  virtual bool WindowSize(int& columns, int& lines) = 0;

 protected:
  ~TerminalIo() = default;
};
