#include "mail_out/whole_page.h"

#include <array>

#include "mail_out/gmime_owned.h"
#include "web/web_assets.h"

namespace {

std::string DataUri(const WebAsset& asset) {
  const GChars base64(Checked(
      g_base64_encode(reinterpret_cast<const guchar*>(asset.bytes.data()), asset.bytes.size()),
      "ein Bild als Text"));
  return "data:" + std::string(asset.mediaType) + ";base64," + base64.get();
}

}  // namespace

std::string WholePage(std::string_view page) {
  const auto& assets = WebAssets();
  const WebAsset& styleSheet = assets[0];
  std::array<std::string, kWebAssetCount> uris;
  for (std::size_t i = 1; i < assets.size(); ++i) uris[i] = DataUri(assets[i]);
  std::string out;
  out.reserve(page.size() + 4096);
  // The page refers to a companion only in an attribute value that begins with "../"; its own
  // texts cannot, as they write every quotation mark as a reference.
  constexpr std::string_view kMark = "=\"../";
  std::size_t done = 0;
  for (std::size_t at = page.find(kMark); at != std::string_view::npos;
       at = page.find(kMark, at + 1)) {
    const std::size_t nameStart = at + kMark.size();
    const std::size_t nameEnd = page.find('"', nameStart);
    if (nameEnd == std::string_view::npos) break;
    const std::string_view name = page.substr(nameStart, nameEnd - nameStart);
    if (name == styleSheet.name) {
      // The whole <link ... /> element gives way to the style sheet itself.
      const std::size_t linkStart = page.rfind("<link ", at);
      const std::size_t linkEnd = page.find("/>", nameEnd);
      if (linkStart == std::string_view::npos || linkStart < done ||
          linkEnd == std::string_view::npos) {
        continue;
      }
      out.append(page.substr(done, linkStart - done));
      // Inside a character data section the style sheet's "<" and "&" stay text for an XML
      // reader; an HTML reader sees the section's marks as comments of the style sheet.
      out += "<style type=\"text/css\">/*<![CDATA[*/";
      out += styleSheet.bytes;
      out += "/*]]>*/</style>";
      done = linkEnd + 2;
      at = done - 1;
      continue;
    }
    for (std::size_t i = 1; i < assets.size(); ++i) {
      if (name != assets[i].name) continue;
      out.append(page.substr(done, nameStart - 3 - done));
      out += uris[i];
      done = nameEnd;
      break;
    }
  }
  out.append(page.substr(done));
  return out;
}
