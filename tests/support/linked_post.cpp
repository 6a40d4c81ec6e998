// Linked into a test program together with the mail module's code (torvel_post), this makes the
// program's calls of the module go to that code directly, without loading torvel-post.so.

#include "post/post_abi.h"
#include "post_client/post_module.h"

namespace {

[[maybe_unused]] const bool linked = [] {
  UseLinkedPostModule(*torvel_post_entry());
  return true;
}();

}  // namespace
