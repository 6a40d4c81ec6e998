/*
 * Flattens a message's tree of parts into the texts to search for forms, the reasons for unread
 * parts and the forwarded messages. ChooseTexts passes the message's children to Collect, which
 * descends into mixed parts itself, leaves alternatives to CollectAlternative and calls
 * ChooseTexts again for a forwarded message. That inner call builds a separate MessageTexts, so a
 * forwarded form stays with its own sender and date.
 */
#include "mail_in/message_texts.h"

#include <algorithm>

#include "forms/form_reader.h"
#include "mail_in/html_text.h"
#include "mail_in/text_decoding.h"

namespace {

void Collect(const MimeNode& node, MessageTexts& out);

bool HoldsAForm(const MessageTexts& texts) {
  return std::any_of(texts.texts.begin(), texts.texts.end(),
                     [](const std::string& text) { return HoldsForm(std::string_view(text)); });
}

// Lower ranks are preferred: plain text, then HTML, then the rest (a multipart/related).
int Rank(const MimeNode& node) {
  if (node.kind == MimeNode::Kind::kPlain) return 0;
  if (node.kind == MimeNode::Kind::kHtml) return 1;
  return 2;
}

// Moves the three lists and leaves the facts alone: the scratch results merged here never have any
// set.
void Merge(MessageTexts& into, MessageTexts&& from) {
  for (std::string& text : from.texts) into.texts.push_back(std::move(text));
  for (std::string& reason : from.notRead) into.notRead.push_back(std::move(reason));
  for (MessageTexts& message : from.forwarded) into.forwarded.push_back(std::move(message));
}

void CollectAlternative(const MimeNode& node, MessageTexts& out) {
  std::vector<const MimeNode*> choices;
  for (const MimeNode& child : node.children) choices.push_back(&child);
  // Stable, so parts of equal rank keep the message's order: html, plain, related becomes plain,
  // html, related.
  std::stable_sort(choices.begin(), choices.end(),
                   [](const MimeNode* a, const MimeNode* b) { return Rank(*a) < Rank(*b); });
  if (choices.empty()) return;
  for (const MimeNode* choice : choices) {
    // Collected apart from out, so that a choice without a form leaves neither its texts nor its
    // reasons behind.
    MessageTexts texts;
    Collect(*choice, texts);
    if (HoldsAForm(texts)) {
      Merge(out, std::move(texts));
      return;
    }
  }
  // No choice holds a form: the best-ranked one is collected again, as its scratch result is gone.
  MessageTexts first;
  Collect(*choices.front(), first);
  Merge(out, std::move(first));
}

bool IsEncryptedText(const std::string& text) {
  static constexpr std::string_view kArmor = "-----BEGIN PGP MESSAGE-----";
  for (std::size_t at = text.find(kArmor); at != std::string::npos;
       at = text.find(kArmor, at + 1)) {
    // The marker counts only at the start of a line; one quoted as "> -----BEGIN..." is passed
    // over and the search goes on.
    if (at == 0 || text[at - 1] == '\n') return true;
  }
  return false;
}

void Collect(const MimeNode& node, MessageTexts& out) {
  switch (node.kind) {
    case MimeNode::Kind::kPlain: {
      std::string text = node.flowed ? Unflow(node.text, node.delSp) : node.text;
      if (IsEncryptedText(text)) {
        // The reason comes on top of the text, which is still kept below, so a form beside the
        // encrypted block can be found.
        out.notRead.emplace_back("verschlüsselter Text (PGP), den torvel nicht entschlüsseln kann");
      }
      out.texts.push_back(std::move(text));
      break;
    }
    case MimeNode::Kind::kHtml:
      if (IsTooLargeHtml(node.text)) {
        out.notRead.emplace_back("ein HTML-Teil mit mehr als " + std::to_string(kMostHtmlElements) +
                                 " Elementen");
      } else {
        out.texts.push_back(HtmlToText(node.text));
      }
      break;
    case MimeNode::Kind::kAlternative:
      CollectAlternative(node, out);
      break;
    case MimeNode::Kind::kParts:
      for (const MimeNode& child : node.children) Collect(child, out);
      break;
    case MimeNode::Kind::kMessage:
      out.forwarded.push_back(ChooseTexts(node));
      break;
    case MimeNode::Kind::kNotRead:
      out.notRead.push_back(node.reason);
      break;
    case MimeNode::Kind::kNothing:
      break;
  }
}

}  // namespace

MessageTexts ChooseTexts(const MimeNode& message) {
  MessageTexts texts;
  texts.facts = message.facts;
  for (const MimeNode& child : message.children) Collect(child, texts);
  return texts;
}
