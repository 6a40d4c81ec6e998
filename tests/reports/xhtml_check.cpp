#include "xhtml_check.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

bool XmllintPresent() {
  return std::system("command -v xmllint >/dev/null 2>&1") == 0;
}

std::string XhtmlErrors(const std::string& page, bool againstDtd) {
  std::string dir = "/tmp/torvel-xhtml-XXXXXX";
  if (mkdtemp(dir.data()) == nullptr) return "no temporary directory";
  const std::string pagePath = dir + "/PAGE.HTM";
  const std::string logPath = dir + "/xmllint.log";
  {
    std::ofstream out(pagePath, std::ios::binary);
    out << page;
    if (!out) return "page not written";
  }
  // The browser test collects every page validated here to open it in Chromium as well.
  if (const char* keep = std::getenv("TORVEL_PAGE_DIR")) {
    static int kept = 0;
    std::ofstream copy(std::string(keep) + "/PAGE" + std::to_string(++kept) + ".HTM",
                       std::ios::binary);
    copy << page;
    if (!copy) return std::string("page not kept in ") + keep;
  }
  const std::string command =
      std::string("XML_CATALOG_FILES=/etc/xml/catalog xmllint --noout --nonet ") +
      (againstDtd ? "--valid '" : "--loaddtd '") + pagePath + "' >'" + logPath + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(logPath, std::ios::binary);
  std::ostringstream log;
  log << in.rdbuf();
  std::remove(pagePath.c_str());
  std::remove(logPath.c_str());
  rmdir(dir.c_str());
  // A DTD that cannot be loaded is only a warning with some versions; any message counts.
  if (status != 0 && log.str().empty())
    return "xmllint failed with status " + std::to_string(status);
  return log.str();
}
