/*
 * Keeps one substitute for the game file in a single slot that the setter overwrites whole and the
 * two getters look into.
 */
#include "gamefile/redo_source.h"

#include <utility>

namespace {

struct Instead {
  bool set = false;
  std::string name;
  std::string onDisk;
  std::string readBytes;
};

Instead instead;

}  // namespace

void ReadGameFileInstead(const std::string& name, std::string onDisk, std::string readBytes) {
  instead = Instead{true, name, std::move(onDisk), std::move(readBytes)};
}

// Names must match exactly; the pointer leads into the slot, so do not keep it past the next set
// or forget.
const std::string* GameFileReadInstead(const std::string& name) {
  return instead.set && name == instead.name ? &instead.readBytes : nullptr;
}

const std::string* GameFileOnDisk() {
  return instead.set ? &instead.onDisk : nullptr;
}

void ForgetGameFileInstead() {
  instead = Instead{};
}
