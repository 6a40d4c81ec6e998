#pragma once
// Game files as lines, for tests that change one line of a fixture.

#include <string>
#include <vector>

#include "file_test_support.h"
#include "gamefile/game_file.h"
#include "support/console_fixture.h"

// The lines of a file whose lines end in CR LF, without their line ends.
inline std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The lines, each with CR LF.
inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

inline std::vector<std::string> ExampleLines() {
  return SplitLines(DataFile("example.dat"));
}

// Puts bytes into SPIEL.DAT and reads it with a fresh state and console; the Enter that the
// header waits for comes from keys. A read that ends normally gives exit code -1.
inline RunEnd ReadAsGameFile(const std::string& bytes, std::string_view keys = "\r") {
  ResetTurnCommit();
  PutFile("SPIEL.DAT", bytes);
  StartTestConsole(keys);
  return RunUntilEnd([] { ReadGameFile("SPIEL"); });
}
