// The module's face: every function of the table catches whatever the C++ code inside throws
// and turns it into a status, so that no exception crosses into the program.

#include <new>
#include <string>

#include "post/gobject_owner.h"
#include "post/html_text.h"
#include "post/mail_making.h"
#include "post/mail_reading.h"
#include "post/post_abi.h"
#include "post/text_decoding.h"

namespace {

// Runs the call; its status, or the status that what it threw stands for.
template <typename Call>
int Guarded(Call call, const char** failed = nullptr) noexcept {
  try {
    return call();
  } catch (const post::Stopped&) {
    return TORVEL_POST_STOPPED;
  } catch (const GMimeFailure& failure) {
    if (failed != nullptr) *failed = failure.what;
    return TORVEL_POST_LIBRARY_FAILED;
  } catch (...) {
    // Nothing else is thrown here but std::bad_alloc and its kin.
    return TORVEL_POST_NO_MEMORY;
  }
}

int Put(const torvel_post_output* out, const std::string& bytes) {
  if (out->put(out->context, bytes.data(), bytes.size()) != 0) return TORVEL_POST_STOPPED;
  return TORVEL_POST_OK;
}

int DecodeCharset(const char* bytes, size_t size, const char* charset, size_t charsetSize,
                  const torvel_post_output* out) {
  return Guarded([&] {
    return Put(out, post::DecodeCharset(std::string_view(bytes, size),
                                        std::string_view(charset, charsetSize)));
  });
}

int DecodeTextFile(const char* bytes, size_t size, const torvel_post_output* out) {
  return Guarded([&] { return Put(out, post::DecodeTextFile(std::string_view(bytes, size))); });
}

int HtmlToText(const char* html, size_t size, const torvel_post_output* out) {
  return Guarded([&] { return Put(out, post::HtmlToText(std::string_view(html, size))); });
}

int ReadMail(const char* bytes, size_t size, int format, int mostMessages,
             const torvel_post_tree_sink* sink, torvel_post_read* read) {
  *read = {0, 0};
  return Guarded([&] {
    post::TreeOut out(*sink);
    *read = post::ReadMail(std::string_view(bytes, size), format == TORVEL_POST_MBOX, mostMessages,
                           out);
    return TORVEL_POST_OK;
  });
}

int ParseAddresses(const char* text, size_t size, const torvel_post_address_sink* sink,
                   int* listed) {
  *listed = 0;
  return Guarded([&] {
    *listed = post::ParseAddresses(std::string_view(text, size), *sink) ? 1 : 0;
    return TORVEL_POST_OK;
  });
}

int BuildMail(const torvel_post_mail* mail, const torvel_post_output* out, const char** failed) {
  *failed = nullptr;
  return Guarded([&] { return Put(out, post::BuildMail(*mail)); }, failed);
}

constexpr torvel_post_api kApi = {
    TORVEL_POST_ABI_VERSION,
    sizeof(torvel_post_api),
    DecodeCharset,
    DecodeTextFile,
    HtmlToText,
    ReadMail,
    ParseAddresses,
    BuildMail,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const torvel_post_api* torvel_post_entry(void) {
  return &kApi;
}
