#pragma once
// index.html, the game's page in its web folder: the standings after the latest turn, every
// turn with a link to its page, the charts of the rates, values and places over all turns, and
// what the turn pages show. The page is HTML5 in its XML form, plain ASCII with character
// references, and is made from the history alone: it holds no time of its making, so that the
// same history always gives the same bytes.

#include <string>
#include <vector>

#include "web/history.h"

std::string IndexPage(const std::vector<TurnRecord>& history);
