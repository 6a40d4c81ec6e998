#pragma once
// The mail pieces that GMime makes: address lists read, whole messages written.

#include <string>
#include <string_view>

#include "post/post_abi.h"

namespace post {

// The addresses of an address list, each to sink; false when GMime reads no list in the text.
bool ParseAddresses(std::string_view text, const torvel_post_address_sink& sink);

// The bytes of the mail (post_abi.h says how it is built). Throws GMimeFailure when GMime
// cannot make one of its pieces.
std::string BuildMail(const torvel_post_mail& mail);

}  // namespace post
