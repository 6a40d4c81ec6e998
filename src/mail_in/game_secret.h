#pragma once
// The game's secret, which the order forms' Kennung is keyed with, as NAME.KEY holds it. Only a
// form whose Kennung the secret confirms is taken; without the secret no form can be.

#include <string>

#include "forms/kennung.h"

struct GameSecret {
  bool found = false;
  FormSecret secret;
  // Why there is none, as a sentence for the game master (UTF-8).
  std::string problem;
};

// The secret of the game whose files are named after baseName (code page 437), from its key
// file; reading it changes nothing.
GameSecret ReadGameSecret(const std::string& baseName);
