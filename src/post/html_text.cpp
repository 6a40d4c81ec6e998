/*
 * Turns HTML into plain lines: libxml2 builds a tree, and HtmlToText walks it depth first in
 * document order, feeding PlainText. A kept node gets Enter, then its text or its children, then
 * Leave; the two calls must pair up, because the quote and pre counters rise in one and fall in
 * the other. Characters gather in line_ and move to out_ when a block edge, a br or Finish ends
 * the line.
 */
#include "post/html_text.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "post/gobject_owner.h"

namespace post {
namespace {

struct FreeDoc {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

bool NameIs(const xmlNode* node, const char* name) {
  return node->name != nullptr && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

bool IsAnyOf(const xmlNode* node, const std::vector<const char*>& names) {
  for (const char* name : names) {
    if (NameIs(node, name)) return true;
  }
  return false;
}

// The walk passes over these elements with everything below them, so neither their text nor their
// block edges show.
bool IsDropped(const xmlNode* node) {
  return IsAnyOf(node, {"head", "style", "script", "title", "template"});
}

bool IsBlock(const xmlNode* node) {
  static const std::vector<const char*> blocks = {
      "p",       "div",   "tr",    "li",      "blockquote", "pre",     "h1",      "h2",
      "h3",      "h4",    "h5",    "h6",      "ul",         "ol",      "dl",      "dt",
      "dd",      "table", "hr",    "address", "center",     "section", "article", "header",
      "footer",  "nav",   "aside", "form",    "fieldset",   "figure",  "main",    "body",
      "caption", "thead", "tbody", "tfoot",   "html"};
  return IsAnyOf(node, blocks);
}

bool IsCell(const xmlNode* node) {
  return NameIs(node, "td") || NameIs(node, "th");
}

bool IsHtmlWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

class PlainText {
 public:
  void Enter(const xmlNode* node) {
    if (node->type != XML_ELEMENT_NODE) return;
    if (NameIs(node, "br")) {
      EndLine(true);
    } else if (IsBlock(node)) {
      EndLine(false);
    }
    if (NameIs(node, "blockquote")) ++quoteDepth_;
    if (NameIs(node, "pre")) ++pre_;
  }

  void Leave(const xmlNode* node) {
    if (node->type != XML_ELEMENT_NODE) return;
    if (NameIs(node, "blockquote")) --quoteDepth_;
    if (NameIs(node, "pre")) --pre_;
    if (IsBlock(node)) EndLine(false);
    // A cell leaves a pending blank instead of a line end, so the cells "a" and "b" of one row
    // come out as "a b".
    if (IsCell(node)) blank_ = true;
  }

  void Text(const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
      if (pre_ > 0) {
        if (*c == '\n') {
          EndLine(true);
        } else if (*c != '\r') {
          Add(*c == '\t' ? ' ' : *c);
        }
      } else if (IsHtmlWhiteSpace(*c)) {
        blank_ = true;
      } else {
        // White space outside pre is only remembered until a visible character follows: "a", a
        // line end and two blanks, then "b" give "a b", while blanks at the start or end of a line
        // vanish.
        if (blank_ && !line_.empty()) line_ += ' ';
        Add(*c);
      }
    }
  }

  std::string Finish() {
    EndLine(false);
    return std::move(out_);
  }

 private:
  void Add(char c) {
    // The depth is fixed at the first character, because Leave lowers quoteDepth_ before it ends
    // the line; the last line of a blockquote would otherwise lose its mark.
    if (line_.empty()) lineDepth_ = quoteDepth_;
    blank_ = false;
    line_ += c;
  }

  // A block's edge ends only a line that holds something; a br ends the line in any case.
  void EndLine(bool always) {
    if (line_.empty() && !always) return;
    // An empty line has no first character and takes the current depth: a br on an empty line
    // inside two blockquotes gives ">> ".
    const int depth = line_.empty() ? quoteDepth_ : lineDepth_;
    if (depth > 0) out_.append(static_cast<std::size_t>(depth), '>') += ' ';
    out_ += line_;
    out_ += '\n';
    line_.clear();
    blank_ = false;
  }

  std::string out_;
  std::string line_;
  int lineDepth_ = 0;
  int quoteDepth_ = 0;
  int pre_ = 0;
  bool blank_ = false;
};

}  // namespace

std::string HtmlToText(std::string_view html) {
  StartMailLibraries();
  // libxml2 takes the size as an int, so longer input yields no text, like empty input.
  if (html.empty() || html.size() > INT_MAX) return {};
  // The bytes are UTF-8 already, so HTML_PARSE_IGNORE_ENC keeps a charset named in a meta element
  // from having them decoded a second time.
  const std::unique_ptr<xmlDoc, FreeDoc> doc(
      htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                     // Without XML_PARSE_HUGE, libxml2 drops what lies deeper than 256 elements,
                     // which a long thread of quoted replies reaches.
                     HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                         HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE));
  if (!doc) return {};
  PlainText text;
  // Walked without recursion, so that no depth of nesting can exhaust the stack.
  const xmlNode* root = reinterpret_cast<const xmlNode*>(doc.get());
  const xmlNode* node = root->children;
  while (node != nullptr) {
    const bool dropped = node->type == XML_ELEMENT_NODE && IsDropped(node);
    if (!dropped) {
      text.Enter(node);
      if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
        if (node->content != nullptr) text.Text(reinterpret_cast<const char*>(node->content));
      }
      // An element with children is not left here but on the way back up, once its last child is
      // done.
      if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
        node = node->children;
        continue;
      }
      text.Leave(node);
    }
    // The last sibling also ends its parent, so several levels may be left in a row; arriving at
    // the document node ends the walk.
    while (node != nullptr && node->next == nullptr) {
      node = node->parent;
      if (node == root) node = nullptr;
      if (node != nullptr) text.Leave(node);
    }
    if (node != nullptr) node = node->next;
  }
  return text.Finish();
}

}  // namespace post
