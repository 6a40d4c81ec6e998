#pragma once
// What a stop of the example turn may leave, as whole folder trees: the whole old turn or the
// whole new one, and nothing in between.

#include <string>

#include "reliability/reliability_support.h"

namespace reliability {

// The folder after an uninterrupted run of the example turn with the earlier turn's files.
inline const Tree& NewTurn() {
  static const Tree tree = [] {
    const auto dir = MakeScratchDir("newturn");
    PrepareExample(dir, true);
    const TorvelResult r = RunTorvel(dir, ExampleKeys());
    Tree t = r.exitCode == 0 ? TakeTree(dir) : Tree{};
    std::filesystem::remove_all(dir);
    return t;
  }();
  return tree;
}

// What keeps now from being the tree wanted: the names missing, different or extra; empty when
// it is the tree.
inline std::string Difference(const Tree& now, const Tree& wanted) {
  std::string text;
  for (const auto& [name, content] : wanted) {
    const auto found = now.find(name);
    if (found == now.end()) {
      text += " missing " + name + ";";
    } else if (found->second != content) {
      text += " different " + name + " (" + std::to_string(found->second.size()) + " bytes);";
    }
  }
  for (const auto& [name, content] : now) {
    if (wanted.count(name) == 0) text += " extra " + name + ";";
  }
  return text;
}

// Empty when now is the whole new turn.
inline std::string NotNewTurn(const Tree& now) {
  return Difference(now, NewTurn());
}

// Empty when now is the whole old turn: every file of the earlier turn as it was, the lock file,
// the finished journal of the run (or, with emptyJournal, one whose bytes never reached the
// disk), and perhaps the empty archive folder that the commit had made for the new turn's.
inline std::string NotOldTurn(const Tree& now, bool emptyJournal = false) {
  Tree wanted;
  for (const auto& [name, content] : EarlierSnapshot()) wanted[name] = *content;
  wanted[kLockFile] = "";
  const auto journal = now.find(kJournal);
  const std::string finished = NewTurn().count(kJournal) ? NewTurn().at(kJournal) : "";
  wanted[kJournal] =
      emptyJournal && journal != now.end() && journal->second.empty() ? "" : finished;
  const auto archive = now.find(kArchive);
  if (archive != now.end() && archive->second == "<folder>") wanted[kArchive] = "<folder>";
  return Difference(now, wanted);
}

}  // namespace reliability
