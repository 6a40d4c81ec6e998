#pragma once
// Validation of a page against the XHTML 1.1 DTD with xmllint, offline, through the system's
// XML catalog (Debian's w3c-sgml-lib holds the DTD).

#include <string>

bool XmllintPresent();

// Empty when the page is valid (or, without againstDtd, well-formed XML); otherwise xmllint's
// messages (or why it could not run).
std::string XhtmlErrors(const std::string& page, bool againstDtd = true);

// Skips the test when xmllint is not installed; otherwise expects the page to be valid.
#define EXPECT_VALID_XHTML(page)                                       \
  do {                                                                 \
    if (!XmllintPresent()) GTEST_SKIP() << "xmllint is not installed"; \
    EXPECT_EQ(XhtmlErrors(page), "");                                  \
  } while (false)
