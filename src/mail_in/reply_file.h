#pragma once
// One file of the replies folder, read whole: a message saved as a file (whatever its name), an
// mbox of many messages, or a plain text file with a form pasted in, and the forms in each.

#include <string>
#include <string_view>
#include <vector>

#include "forms/form_reader.h"
#include "forms/kennung.h"
#include "mail_in/reply_source.h"

// A message (the file's own, one of an mbox, or one forwarded in those), or a text file.
struct ReplyMessage {
  ReplySource source;
  std::vector<FoundForm> forms;  // in the order of its texts
  int counting = -1;             // the form that counts in it (CountingForm), -1 for none
};

// Something in the folder that is not read or not taken, and why (UTF-8).
struct NotTaken {
  ReplySource source;
  std::string reason;
};

struct ReplyFile {
  std::string notRead;                   // why the file as a whole is not read; empty when read
  std::vector<ReplyMessage> messages;    // every message read, forwarded ones after their own
  std::vector<NotTaken> partsNotRead;    // parts of its messages that cannot be read
  std::vector<ReplySource> withoutForm;  // its messages (or the text file) without any form
  int deleted = 0;                       // messages the mbox marks as deleted, skipped
};

// Reads the bytes of the file `name` (modified at fileTime, nanoseconds since 1970) and finds
// the forms in them, against the game state. Never fails: what cannot be read says why.
ReplyFile ReadReplyFile(const std::string& name, std::string_view bytes, int64_t fileTime,
                        const FormSecret& secret);
