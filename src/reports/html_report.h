#pragma once
// NAME.HTM: the exchange after the turn as an XHTML 1.1 page. It uses the style sheet
// ../boerse.css and the order images ../blank.gif, ../buy.gif, ../buy1000.gif, ../sell.gif and
// ../sell500.gif, which the game master keeps one directory above the pages of his games.

#include <cstdint>
#include <string>

// The image element of an order, with its blank in front: a bar whose picture tells purchase
// from sale and whose height grows with the amount; the title holds the amount itself.
std::string OrderImage(int32_t order);
// The same, appended to out.
void AppendOrderImage(std::string& out, int32_t order);

// "+" for a purchase, "-" for a sale, "&nbsp;" for no order.
std::string OrderSignText(int32_t order);

// The whole of NAME.HTM, every line ended by CR LF, from the game state after the turn.
std::string HtmlReportText();

// Writes HtmlReportText() as gameFileName + ".HTM".
void WriteHtmlReport();
