#include "state/emergency.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace {

constexpr int kMaxEntries = 32;
constexpr std::size_t kMaxPath = 4096;

struct Entry {
  char path[kMaxPath];
  bool isFolder;
  volatile sig_atomic_t used;
};

Entry entries[kMaxEntries];

}  // namespace

void AddEmergencyRemoval(const char* path, bool isFolder) {
  for (Entry& e : entries) {
    if (e.used) continue;
    std::strncpy(e.path, path, kMaxPath - 1);
    e.path[kMaxPath - 1] = '\0';
    e.isFolder = isFolder;
    e.used = 1;
    return;
  }
}

void DropEmergencyRemoval(const char* path) {
  for (Entry& e : entries) {
    if (e.used && std::strcmp(e.path, path) == 0) e.used = 0;
  }
}

void ClearEmergencyRemoval() {
  for (Entry& e : entries) e.used = 0;
}

void RunEmergencyRemoval() {
  // The files first, so that the folders they lie in are empty when they go.
  for (const Entry& e : entries) {
    if (e.used && !e.isFolder) unlink(e.path);
  }
  for (const Entry& e : entries) {
    if (e.used && e.isFolder) rmdir(e.path);
  }
}
