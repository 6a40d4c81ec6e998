#pragma once
// The messages of a file read with GMime's parser: one message, or an mbox in GMime's own mbox
// format (never split on "From " by hand).

#include <string_view>

#include "post/mime_walk.h"

namespace post {

// The message of a message file, or the first mostMessages messages of an mbox, as trees to
// out; a message that Thunderbird marks as deleted in its folder file is skipped.
torvel_post_read ReadMail(std::string_view bytes, bool mbox, int mostMessages, TreeOut& out);

}  // namespace post
