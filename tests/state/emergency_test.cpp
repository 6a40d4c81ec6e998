#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "state/emergency.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

void Touch(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  std::fclose(f);
}

// Paths of every length are removed by an interrupt, a folder after the files in it, and a path
// that was forgotten stays: a short and a long one in the same table must not mix.
TEST(EmergencyRemoval, RemovesShortAndLongPathsAndKeepsForgottenOnes) {
  char dirTemplate[] = "/tmp/torvel-emergency-XXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  const std::string dir = dirTemplate;
  const std::string folder = dir + "/.1901-2.torvel-abcdef";
  ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
  const std::string shortFile = folder + "/SPIEL.DAT";
  const std::string longFile = folder + "/" + std::string(240, 'L') + ".AUS";
  const std::string longKept = dir + "/" + std::string(250, 'K');
  const std::string shortKept = dir + "/SPIEL.OLD";
  ASSERT_GE(longFile.size(), 256u);
  for (const std::string& f : {shortFile, longFile, longKept, shortKept}) Touch(f);

  ClearEmergencyRemoval();
  AddEmergencyRemoval(folder.c_str(), true);
  AddEmergencyRemoval(longKept.c_str());
  AddEmergencyRemoval(longFile.c_str());
  AddEmergencyRemoval(shortKept.c_str());
  AddEmergencyRemoval(shortFile.c_str());
  DropEmergencyRemoval(longKept.c_str());
  DropEmergencyRemoval(shortKept.c_str());
  EXPECT_FALSE(EmergencyRemovalEmpty());
  RunEmergencyRemoval();

  EXPECT_FALSE(Exists(shortFile));
  EXPECT_FALSE(Exists(longFile));
  EXPECT_FALSE(Exists(folder));
  EXPECT_TRUE(Exists(longKept));
  EXPECT_TRUE(Exists(shortKept));
  ClearEmergencyRemoval();
  EXPECT_TRUE(EmergencyRemovalEmpty());
  unlink(longKept.c_str());
  unlink(shortKept.c_str());
  rmdir(dir.c_str());
}

}  // namespace
