#pragma once
// Texts of the start banner, shared with the generator element of the XHTML report.

#include <string_view>

#include "state/cp437.h"

inline constexpr std::string_view productName = "TORVEL";
inline constexpr std::string_view platformTag = "PC";
inline constexpr std::string_view programVersion = "1.72";
inline constexpr std::string_view buildStamp = "2002-08-31 20:59";
// 18 characters: the build of this program.
inline constexpr std::string_view buildText = "   Linux-Terminal ";
// 44 characters: who made it.
inline constexpr std::string_view authorText = " von den torvel-Entwicklern, freie Software ";

static_assert(buildText.size() == 18);
static_assert(authorText.size() == 44);
