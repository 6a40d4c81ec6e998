#include "state/emergency.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace {
char pendingPath[4096];
volatile sig_atomic_t pendingSet = 0;
}  // namespace

void SetEmergencyRemoval(const char* path) {
  pendingSet = 0;
  std::strncpy(pendingPath, path, sizeof(pendingPath) - 1);
  pendingPath[sizeof(pendingPath) - 1] = '\0';
  pendingSet = 1;
}

void ClearEmergencyRemoval() {
  pendingSet = 0;
}

void RunEmergencyRemoval() {
  if (pendingSet) unlink(pendingPath);
}
