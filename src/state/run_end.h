#pragma once
// The ways a run ends before its last step. Each is thrown as a RunEnd and caught once, in the
// program's entry, which gives the terminal back, writes the message and exits with the code.

#include <cstdint>
#include <string>
#include <string_view>

struct RunEnd {
  int exitCode = 0;
  std::string message;  // code page 437; empty for an orderly end
};

inline constexpr int kExitFinished = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitInputEnded = 2;
// The turn is saved, but its folder could not be synced: it may not survive a power failure.
inline constexpr int kExitSavedNotSynced = 3;

// An error stop: a malformed game file, a value beyond its range, a failing file operation.
// The message names what went wrong and where. NAME.DAT is left as it was.
[[noreturn]] void ErrorStop(std::string message);

// The orderly end of the missing game file, after the game master's Enter.
[[noreturn]] void OrderlyEnd();

// Standard input ended before the run finished.
[[noreturn]] void InputEnded();

// v when it fits a signed 32-bit field; otherwise an error stop that names the value.
int32_t CheckedInt32(int64_t v, std::string_view what);
// True when v fits a signed 32-bit field: a loop over many values can then put the name of a
// value together only for the one that does not fit.
bool FitsInt32(int64_t v);

// v when it fits a signed 16-bit field; otherwise an error stop that names the value.
int16_t CheckedInt16(int64_t v, std::string_view what);
