/*
 * Sizes HTML up by its '<' signs and hands the conversion to the post module.
 */
#include "mail_in/html_text.h"

#include <algorithm>

#include "post_client/post_module.h"

bool IsTooLargeHtml(std::string_view html) {
  return static_cast<std::size_t>(std::count(html.begin(), html.end(), '<')) > kMostHtmlElements;
}

std::string HtmlToText(std::string_view html) {
  return PostHtmlToText(html);
}
