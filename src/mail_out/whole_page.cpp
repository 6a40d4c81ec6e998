#include "mail_out/whole_page.h"

#include <sodium.h>

#include <array>

#include "web/web_assets.h"

namespace {

// Base64 from libsodium, which is linked into the program for the forms' Kennung anyway; GLib's
// comes only with the mail module.
std::string DataUri(const WebAsset& asset) {
  constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;
  std::string base64(sodium_base64_ENCODED_LEN(asset.bytes.size(), kVariant), '\0');
  sodium_bin2base64(base64.data(), base64.size(),
                    reinterpret_cast<const unsigned char*>(asset.bytes.data()), asset.bytes.size(),
                    kVariant);
  base64.resize(base64.size() - 1);  // the NUL that ends it
  return "data:" + std::string(asset.mediaType) + ";base64," + base64;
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
