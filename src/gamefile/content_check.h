#pragma once
// A check value of a file's bytes: 16 hexadecimal digits of XXH64 (seed 0), which `xxhsum -H64`
// prints as well. It tells a whole file from a cut or changed one; it is fast enough to be taken
// over every file of a turn at each commit.

#include <string>
#include <string_view>

std::string ContentCheck(std::string_view bytes);
