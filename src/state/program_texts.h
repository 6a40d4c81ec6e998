#pragma once
// The program's name, version and build texts: the start banner shows them, and the generator
// element of the XHTML page names the same version and build.

#include <string_view>

inline constexpr std::string_view productName = "TORVEL";
inline constexpr std::string_view platformTag = "PC";
inline constexpr std::string_view programVersion = "1.72";
inline constexpr std::string_view buildStamp = "2002-08-31 20:59";
// 18 characters: the build of this program, in the banner's third line.
inline constexpr std::string_view buildText = "   Linux-Terminal ";
// 44 characters: who made it, in the banner's fourth line.
inline constexpr std::string_view authorText = " von den torvel-Entwicklern, freie Software ";
// Who made it, inside the page's generator element.
inline constexpr std::string_view generatorAuthor = "die torvel-Entwickler";

static_assert(buildText.size() == 18);
static_assert(authorText.size() == 44);
