// The turn's page made whole for a mail: the style sheet inside it, the order images as data.

#include "mail_out/whole_page.h"

#include <gtest/gtest.h>

#include "post/gobject_owner.h"
#include "reports/xhtml_check.h"
#include "web/web_assets.h"
#include "web/web_fixtures.h"

namespace {

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

// The length comes from size and not from a terminator, so zero bytes inside an image survive. The
// buffer GLib allocates is released by GFreeDeleter once the string has its copy.
std::string Base64Decoded(const std::string& text) {
  gsize size = 0;
  const std::unique_ptr<guchar, GFreeDeleter> bytes(g_base64_decode(text.c_str(), &size));
  return std::string(reinterpret_cast<const char*>(bytes.get()), size);
}

TEST(WholePage, HoldsItsStyleSheetAndImagesAndEveryOtherByteOfThePage) {
  SetUpSyntheticTurn(3);
  const std::string page = PageOfTurn();
  const std::string whole = WholePage(page);
  EXPECT_EQ(whole.find("../"), std::string::npos);
  EXPECT_EQ(Count(whole, "<link "), 0u);
  EXPECT_EQ(Count(whole, "<img "), Count(page, "<img "));
  // Equal counts mean that no image kept a path: every <img of the page has a GIF data URI in the
  // whole one.
  EXPECT_EQ(Count(whole, "src=\"data:image/gif;base64,"), Count(page, "<img "));

  // Put back what was put in, and the page is there again, byte for byte.
  std::string back = whole;
  const std::string style = "<style type=\"text/css\">/*<![CDATA[*/" +
                            std::string(WebAssets()[0].bytes) + "/*]]>*/</style>";
  // Must hold before the replace below, which would throw if find returned npos.
  ASSERT_EQ(Count(back, style), 1u);
  back.replace(back.find(style), style.size(),
               "<link rel=\"Stylesheet\"        type=\"text/css\" href=\"../boerse.css\" />");
  // Each pass turns one data URI back into a path, so the search may start from the front again.
  // The asset is recognised by its decoded bytes alone, since the URI carries no file name.
  for (std::size_t at = back.find("data:"); at != std::string::npos; at = back.find("data:")) {
    const std::size_t comma = back.find(',', at);
    const std::size_t end = back.find('"', at);
    const std::string data = Base64Decoded(back.substr(comma + 1, end - comma - 1));
    std::string name;
    for (const WebAsset& asset : WebAssets()) {
      if (asset.bytes == data) name = std::string(asset.name);
    }
    ASSERT_NE(name, "") << back.substr(at, 60);
    back.replace(at, end - at, "../" + name);
  }
  EXPECT_TRUE(back == page);
  if (XmllintPresent()) {
    EXPECT_EQ(XhtmlErrors(whole), "");
  }
}

TEST(WholePage, LeavesAPageWithoutCompanionsAsItIs) {
  // Neither an image that is no known asset nor the style sheet's name in running text may be
  // replaced, and the CRLF must stay.
  const std::string page = "<p src=\"../unbekannt.gif\">../boerse.css</p>\r\n";
  EXPECT_EQ(WholePage(page), page);
}

}  // namespace
