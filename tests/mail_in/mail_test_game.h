#pragma once
// The game of the mail tests: the form tests' game with an umlaut in a country's name, and the
// forms of its players written where the reply generator finds them.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "forms/form_test_game.h"
#include "forms/form_text.h"

inline void StartMailTestGame() {
  StartFormTestGame();
  SetCountry(2, "Österreich-Ungarn"_cp, "Krone", 120, 3);
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A fresh folder under the test's scratch directory.
inline std::string ScratchFolder(const std::string& name) {
  std::string pattern = testing::TempDir() + "torvel-" + name + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no scratch folder " << pattern;
  return pattern;
}

// The players' forms of this turn, and Cora's of the turn before, in `folder`.
inline void WriteForms(const std::string& folder) {
  const FormSecret secret = TestSecret();
  for (int p = 1; p <= game.numPlayers; ++p) {
    WriteBytes(folder + "/" + FormFileName(p), FormText(p, "12.04.2003", secret));
  }
  game.currentSeason = 1;
  WriteBytes(folder + "/old-" + FormFileName(3), FormText(3, "", secret));
  game.currentSeason = 2;
}
