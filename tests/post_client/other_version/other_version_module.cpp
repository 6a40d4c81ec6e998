// A mail module of another interface version: its table says so, and holds no function.

#include "post/post_abi.h"

namespace {

constexpr torvel_post_api kApi = {TORVEL_POST_ABI_VERSION + 1,
                                  sizeof(torvel_post_api),
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  nullptr};

}  // namespace

extern "C" __attribute__((visibility("default"))) const torvel_post_api* torvel_post_entry(void) {
  return &kApi;
}
