/*
 * Lists the addresses in a text by letting GMime parse it and passing the top-level entries to the
 * sink in order. A group goes out as one entry with is_mailbox 0, without its members.
 */
#include "post/gobject_owner.h"
#include "post/mail_making.h"
#include "post/mime_walk.h"

namespace post {

bool ParseAddresses(std::string_view text, const torvel_post_address_sink& sink) {
  UseGMime();
  // GMime needs a NUL-terminated string, which a string_view does not promise.
  const std::string copy(text);
  const GOwned<InternetAddressList> list(internet_address_list_parse(nullptr, copy.c_str()));
  if (!list) return false;
  const int count = internet_address_list_length(list.get());
  for (int i = 0; i < count; ++i) {
    InternetAddress* address = internet_address_list_get_address(list.get(), i);
    torvel_post_address out{};
    out.name = internet_address_get_name(address);
    if (INTERNET_ADDRESS_IS_MAILBOX(address)) {
      auto* mailbox = INTERNET_ADDRESS_MAILBOX(address);
      out.is_mailbox = 1;
      out.address = internet_address_mailbox_get_addr(mailbox);
      out.idn_address = internet_address_mailbox_get_idn_addr(mailbox);
    }
    if (sink.address(sink.context, &out) != 0) throw Stopped{};
  }
  return true;
}

}  // namespace post
