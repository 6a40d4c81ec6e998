// The program needs no shared library beyond the C library: GMime, libxml2 and what they pull
// in come only with the mail module, in a run that uses mail. Read from the NEEDED entries of
// the built files, as readelf shows them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ClosePipe {
  void operator()(FILE* pipe) const { pclose(pipe); }
};

std::vector<std::string> NeededLibraries(const std::string& file) {
  std::vector<std::string> needed;
  const std::string command = "readelf -d '" + file + "'";
  const std::unique_ptr<FILE, ClosePipe> pipe(popen(command.c_str(), "r"));
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return needed;
  }
  char line[4096];
  while (std::fgets(line, sizeof(line), pipe.get()) != nullptr) {
    const std::string text = line;
    if (text.find("(NEEDED)") == std::string::npos) continue;
    const std::size_t open = text.find('[');
    const std::size_t close = text.find(']', open);
    if (open != std::string::npos && close != std::string::npos) {
      needed.push_back(text.substr(open + 1, close - open - 1));
    }
  }
  return needed;
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// The C library, its loader, and in a sanitizer build the sanitizers' runtimes with the C++
// runtime and the maths library they bring.
bool Allowed(const std::string& library) {
  if (library == "libc.so.6" || StartsWith(library, "ld-linux")) return true;
  if (!TORVEL_SANITIZED) return false;
  for (const char* runtime :
       {"libasan.so", "libubsan.so", "libstdc++.so", "libm.so", "libgcc_s.so"}) {
    if (StartsWith(library, runtime)) return true;
  }
  return false;
}

TEST(ProgramLibraries, TheProgramNeedsTheCLibraryAlone) {
  const std::vector<std::string> needed = NeededLibraries(TORVEL_BINARY);
  EXPECT_NE(std::find(needed.begin(), needed.end(), "libc.so.6"), needed.end());
  for (const std::string& library : needed) EXPECT_TRUE(Allowed(library)) << library;
}

TEST(ProgramLibraries, TheMailModuleBringsTheMailLibraries) {
  const std::vector<std::string> needed = NeededLibraries(TORVEL_POST_MODULE);
  const auto holds = [&](const std::string& start) {
    return std::any_of(needed.begin(), needed.end(),
                       [&](const std::string& library) { return StartsWith(library, start); });
  };
  EXPECT_TRUE(holds("libgmime-3.0.so"));
  EXPECT_TRUE(holds("libxml2.so"));
  EXPECT_FALSE(holds("libsodium"));
}

}  // namespace
