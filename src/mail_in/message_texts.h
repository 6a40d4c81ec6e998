#pragma once
// Which texts of a message count, by an explicit preference: in a multipart/alternative the
// text/plain part when it holds a form, else the html part when that does, else the plain one;
// every text part of a mixed message, attachments too; the signed part of a signed message.
// A forwarded message (message/rfc822) stands on its own, with its own sender and date.

#include <string>
#include <vector>

#include "mail_in/mime_tree.h"

struct MessageTexts {
  MessageFacts facts;
  std::vector<std::string> texts;    // plain UTF-8, unflowed, HTML turned into lines
  std::vector<std::string> notRead;  // parts that cannot be read: why
  std::vector<MessageTexts> forwarded;
};

// The texts of a kMessage node of a message tree.
MessageTexts ChooseTexts(const MimeNode& message);
