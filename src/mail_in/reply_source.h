#pragma once
// Where a reply came from: the file in the replies folder, the message in it, and what the
// message says of itself.

#include <cstdint>
#include <string>

// What a message says of itself in its header, decoded to UTF-8.
struct MessageFacts {
  std::string sender;  // the From field
  std::string subject;
  std::string messageId;
  bool hasDate = false;
  int64_t date = 0;  // seconds since 1970-01-01 UTC
};

struct ReplySource {
  std::string file;  // its name in the folder; "X.mbox/mbox" for an export folder
  int place = 0;     // in an mbox: the message's place, from 1; 0 otherwise
  bool inMbox = false;
  bool forwarded = false;  // a message forwarded inside the file's own message
  MessageFacts facts;      // empty for a text file
  int64_t fileTime = 0;    // the file's modification time, nanoseconds since 1970
};
