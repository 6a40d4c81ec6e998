/*
 * Clears the screen and writes the framed start banner from the shared program texts.
 */
#include "driver/banner.h"

#include <string>

#include "console/console.h"
#include "console/primitives.h"
#include "state/cp437.h"
#include "state/program_texts.h"

void ShowBanner() {
  ClearScreen();
  AfterKeyRead();
  const std::string frame = " " + std::string(78, '#');
  WriteLine();
  WriteLine(frame);
  // The texts have fixed lengths, so this row is 12 + 47 + 18 + 2 = 79 characters, as wide as the
  // frame.
  WriteLine(" # " + std::string(productName) + "/" + std::string(platformTag) +
            std::string("  (Börsen-Verwaltung für Diplomacy-Varianten)  "_cp) +
            std::string(buildText) + " #");
  WriteLine(std::string(" # Version ") + std::string(programVersion) + std::string(authorText) +
            "[" + std::string(buildStamp) + "] #");
  WriteLine(frame);
  WriteLine();
}
