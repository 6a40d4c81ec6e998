#pragma once
// What the forms and the mails of a turn read beside the game file: the game's secret NAME.KEY,
// which the Kennung of every form is keyed with, and the game master's address book NAME.ADR.
// Both are read without waiting on a pipe or a device put in their place, and only while small.

#include <string>
#include <string_view>

#include "forms/kennung.h"

struct FormsSecret {
  FormSecret secret;
  bool made = false;  // NAME.KEY was not there: a new one is staged with the commit
};

// The secret of baseName's forms. Without NAME.KEY a new secret is made and staged to be
// written once with the commit, readable by the game master alone (mode 0600); it is never
// filed in the archive. A NAME.KEY that cannot be read or holds no secret stops the run (a new
// one would void every form sent out), the message ending in `consequence`.
FormsSecret SecretForForms(const std::string& baseName, std::string_view consequence);

struct AddressFile {
  bool there = false;   // NAME.ADR is there
  std::string text;     // its bytes, when it could be read
  std::string problem;  // why it could not (code page 437, a line of the closing screen)
};

// NAME.ADR of baseName.
AddressFile ReadAddressFile(const std::string& baseName);
