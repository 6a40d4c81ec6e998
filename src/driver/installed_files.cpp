#include "driver/installed_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace {

// The folder share/torvel beside the program's own bin folder, as the install rule lays it out;
// the program is found through /proc, whatever the PATH or the shell's working folder.
std::string CompanionFolder() {
  std::array<char, 4096> exe{};
  const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  if (n <= 0) return {};
  std::string path(exe.data(), static_cast<std::size_t>(n));
  for (int up = 0; up < 2; ++up) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    path.resize(slash);
  }
  return path + "/share/torvel/";
}

}  // namespace

std::string InstalledFilesText() {
  std::string text =
      "\nBeispielpartie (BEISPIEL.DAT) und Dateien der Webseite (boerse.css, *.gif):\n  ";
  const std::string folder = CompanionFolder();
  struct stat st {};
  if (!folder.empty() && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    return text + folder + "\n";
  }
  return text + "PREFIX/share/torvel/ nach \"cmake --install\" (im Quellbaum: sample/, web/)\n";
}
