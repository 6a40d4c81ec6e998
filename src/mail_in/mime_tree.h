#pragma once
// A parsed message as a small tree of its parts, as the mail module hands it over: the leaves
// hold their text decoded to UTF-8 (transfer encoding, charset and line ends through GMime's
// filters); what cannot be read says why. Choosing which texts count is a later step
// (message_texts.h).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "mail_in/reply_source.h"

struct MimeNode {
  enum class Kind {
    kPlain,        // a text/plain (or other text) part
    kHtml,         // a text/html part
    kAlternative,  // multipart/alternative: the children are the same content in other forms
    kParts,        // any other multipart (a signed one through its signed part): every child
    kMessage,      // a message, the file's own or one forwarded in it: its facts and its body
    kNotRead,      // a part that cannot be read: why
    kNothing,      // a part without text: an image of an HTML mail, a signature, a report
  };
  Kind kind = Kind::kNothing;
  std::string text;     // kPlain, kHtml: UTF-8, LF line ends
  bool flowed = false;  // kPlain: format=flowed
  bool delSp = false;   // kPlain: DelSp=yes
  std::string reason;   // kNotRead, UTF-8
  MessageFacts facts;   // kMessage
  std::vector<MimeNode> children;
};

struct MessagesRead {
  int messages = 0;   // found, the skipped ones included; 0 when none could be read
  bool more = false;  // an mbox held more than mostMessages; the rest was not read
};

// The message of a message file, or the first mostMessages messages of an mbox, parsed by GMime:
// message(tree, place) for each in turn (a kMessage node; place counts from 1 in an mbox and is
// 0 otherwise), skipped() for each that Thunderbird marks as deleted in its folder file.
MessagesRead ReadMessages(std::string_view bytes, bool mbox, int mostMessages,
                          const std::function<void(const MimeNode&, int)>& message,
                          const std::function<void()>& skipped);
