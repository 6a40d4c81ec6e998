// Writes the order forms of a game's players, as the forms library makes them, for the runs of
// the figures and the tests that read replies: the game's secret is taken from the key file, or
// made there (mode 0600) when there is none.
//
// usage: torvel_write_forms GAMEFILE KEYFILE FOLDER [DEADLINE]

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "forms/form_text.h"
#include "forms/kennung.h"
#include "gamefile/game_file.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/initialize.h"
#include "state/run_end.h"

namespace {

bool ReadWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteWhole(const std::string& path, const std::string& bytes, mode_t mode) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
  if (fd < 0) return false;
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return close(fd) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fputs("usage: torvel_write_forms GAMEFILE KEYFILE FOLDER [DEADLINE]\n", stderr);
    return 64;
  }
  const std::string keyFile = argv[2];
  const std::string folder = argv[3];
  std::string deadline;
  if (argc == 5 && !cp437::FromUtf8(argv[4], deadline)) deadline = argv[4];
  InitializeState();
  InitializeGameFile();
  try {
    ReadGameFileQuietly(argv[1]);
  } catch (const RunEnd& end) {
    std::fprintf(stderr, "%s\n", cp437::ToUtf8(end.message).c_str());
    return 1;
  }
  std::string key;
  if (!ReadWhole(keyFile, key)) {
    key = NewSecretFileBytes();
    if (!WriteWhole(keyFile, key, 0600)) {
      std::perror(keyFile.c_str());
      return 1;
    }
  }
  FormSecret secret;
  if (!ReadSecretFile(key, secret)) {
    std::fprintf(stderr, "%s holds no secret\n", keyFile.c_str());
    return 1;
  }
  for (int p = 1; p <= game.numPlayers; ++p) {
    const std::string path = folder + "/" + FormFileName(p);
    if (!WriteWhole(path, FormText(p, deadline, secret), 0644)) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
