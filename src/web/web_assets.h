#pragma once
// The companions of the exchange pages: the style sheet boerse.css and the five order images.
// The program carries their bytes, taken from web/ when it is built, so that the game's web
// folder and its mails are made without reading any file outside the game's folder.

#include <array>
#include <cstddef>
#include <string_view>

struct WebAsset {
  std::string_view name;       // as the pages refer to it: "boerse.css", "buy.gif", ...
  std::string_view mediaType;  // "text/css", "image/gif"
  std::string_view bytes;
};

inline constexpr std::size_t kWebAssetCount = 6;

// boerse.css first, then blank.gif, buy.gif, buy1000.gif, sell.gif and sell500.gif.
const std::array<WebAsset, kWebAssetCount>& WebAssets();
