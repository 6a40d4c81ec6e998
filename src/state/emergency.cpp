#include "state/emergency.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

#include "state/cp437.h"

namespace {

constexpr int kMaxEntries = 32;
constexpr int kFolderDepth = 4;  // temporary folders in temporary folders, at most
constexpr std::size_t kMaxPath = 4096;
constexpr std::size_t kShortPath = 256;

// The marks of the entries stand apart from their paths, and a path is copied only as far as
// it goes. A path of the usual length goes into a short place, and the short places lie side by
// side: a turn's dozen temporary files touch one or two pages, not a page of 4 KiB each (every
// page a process touches first costs it a page fault). A longer path has a whole place of its
// own.
struct Mark {
  bool isFolder;
  bool isLong;
  volatile sig_atomic_t used;
};

Mark marks[kMaxEntries];
char shortPaths[kMaxEntries][kShortPath];
char longPaths[kMaxEntries][kMaxPath];

const char* PathOf(int i) {
  return marks[i].isLong ? longPaths[i] : shortPaths[i];
}

constexpr std::size_t kMaxMessage = 1024;
char notSavedMessage[kMaxMessage] = " Die Auswertung wurde abgebrochen.\n";
char savedMessage[kMaxMessage] = " Die Auswertung wurde abgebrochen.\n";
volatile sig_atomic_t turnSaved = 0;

// Keeps the UTF-8 form of text and a line end in buffer, cut to fit.
void Keep(char (&buffer)[kMaxMessage], const std::string& text) {
  std::string line = cp437::ToUtf8(text);
  line.push_back('\n');
  if (line.size() >= kMaxMessage) line.resize(kMaxMessage - 1);
  std::memcpy(buffer, line.c_str(), line.size() + 1);
}

void WriteText(const char* text) {
  std::size_t len = std::strlen(text);
  while (len > 0) {
    const ssize_t n = write(STDERR_FILENO, text, len);
    if (n <= 0) return;  // a terminal that is gone takes nothing
    text += n;
    len -= static_cast<std::size_t>(n);
  }
}

}  // namespace

void AddEmergencyRemoval(const char* path, bool isFolder) {
  for (int i = 0; i < kMaxEntries; ++i) {
    if (marks[i].used) continue;
    const std::size_t length = strnlen(path, kMaxPath - 1);
    const bool isLong = length >= kShortPath;
    char* place = isLong ? longPaths[i] : shortPaths[i];
    std::memcpy(place, path, length);
    place[length] = '\0';
    marks[i].isFolder = isFolder;
    marks[i].isLong = isLong;
    marks[i].used = 1;
    return;
  }
}

void DropEmergencyRemoval(const char* path) {
  for (int i = 0; i < kMaxEntries; ++i) {
    if (marks[i].used && std::strcmp(PathOf(i), path) == 0) marks[i].used = 0;
  }
}

bool EmergencyRemovalEmpty() {
  for (const Mark& m : marks) {
    if (m.used) return false;
  }
  return true;
}

void ClearEmergencyRemoval() {
  for (Mark& m : marks) m.used = 0;
}

void RunEmergencyRemoval() {
  // The files first, so that the folders they lie in are empty when they go.
  for (int i = 0; i < kMaxEntries; ++i) {
    if (marks[i].used && !marks[i].isFolder) unlink(PathOf(i));
  }
  // A folder in a folder goes before it, whatever their order in the table.
  for (int pass = 0; pass < kFolderDepth; ++pass) {
    for (int i = 0; i < kMaxEntries; ++i) {
      if (marks[i].used && marks[i].isFolder) rmdir(PathOf(i));
    }
  }
}

void SetCancelMessages(const std::string& notSaved, const std::string& saved) {
  // Filled while no signal can pick a half-copied text: the handler reads them only when the
  // run is stopped, and the texts are set before the game's first file operation.
  Keep(notSavedMessage, notSaved);
  Keep(savedMessage, saved);
}

void SetSavedCancelMessage(const std::string& saved) {
  Keep(savedMessage, saved);
}

void NoteTurnSaved(bool saved) {
  turnSaved = saved ? 1 : 0;
}

bool TurnIsSaved() {
  return turnSaved != 0;
}

void WriteCancelMessage() {
  WriteText(turnSaved ? savedMessage : notSavedMessage);
}
