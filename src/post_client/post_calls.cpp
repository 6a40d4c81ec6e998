// The calls into the mail module. Nothing may be thrown through the module, so every callback
// of ours keeps what it threw and asks the module to stop; the call throws it again once the
// module has returned.

#include <exception>
#include <new>

#include "post_client/post_module.h"
#include "state/run_end.h"

namespace {

// Keeps a null pointer apart from an empty string, and copies the text so that the result does not
// depend on the module's memory.
std::optional<std::string> Optional(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

// Runs one of our callbacks for the module: 0 to go on, 1 (what it threw kept) to stop.
template <typename Call>
int Caught(std::exception_ptr& thrown, Call call) noexcept {
  try {
    call();
    return 0;
  } catch (...) {
    thrown = std::current_exception();
    return 1;
  }
}

// The end of a call into the module, by its status.
void Finish(int status, const std::exception_ptr& thrown, const char* failed = nullptr) {
  // What a callback threw goes before the status: the module then normally returns
  // TORVEL_POST_STOPPED, which would otherwise end as the internal error below and hide the real
  // cause.
  if (thrown) std::rethrow_exception(thrown);
  switch (status) {
    case TORVEL_POST_OK:
      return;
    case TORVEL_POST_NO_MEMORY:
      throw std::bad_alloc();
    case TORVEL_POST_LIBRARY_FAILED:
      // PostBuildMail alone passes a name here; for the other calls a library failure falls
      // through to the internal error with its number.
      if (failed != nullptr) {
        ErrorStop(" Fehler: Die Mail-Bibliothek GMime konnte " + std::string(failed) +
                  " nicht anlegen.");
      }
      break;
    default:
      break;
  }
  ErrorStop(" Interner Fehler: Das Mail-Modul endet mit dem Zustand " + std::to_string(status) +
            ".");
}

// The context behind Put: the bytes gathered over however many calls the module makes, and what an
// append threw, such as std::bad_alloc.
struct Collected {
  std::string bytes;
  std::exception_ptr thrown;
};

int Put(void* context, const char* data, size_t size) {
  auto& collected = *static_cast<Collected*>(context);
  return Caught(collected.thrown, [&] { collected.bytes.append(data, size); });
}

// The bytes that one call of the module hands out.
template <typename Call>
std::string BytesOf(Call call) {
  Collected collected;
  const torvel_post_output out{&collected, Put};
  // Finish takes `thrown` by reference, so it sees what Put stored during call(out), in whichever
  // order the two arguments are evaluated.
  Finish(call(out), collected.thrown);
  // A member is not moved out of a local object by itself; without std::move the whole text would
  // be copied.
  return std::move(collected.bytes);
}

// The context of the three tree callbacks. It only refers to the visitor, which therefore has to
// live until read_mail has returned.
struct TreeCall {
  PostTreeVisitor& visitor;
  std::exception_ptr thrown;
};

int OpenNode(void* context, const torvel_post_node* node) {
  auto& call = *static_cast<TreeCall*>(context);
  return Caught(call.thrown, [&] { call.visitor.Open(*node); });
}

int CloseNode(void* context) {
  auto& call = *static_cast<TreeCall*>(context);
  return Caught(call.thrown, [&] { call.visitor.Close(); });
}

int SkipMessage(void* context) {
  auto& call = *static_cast<TreeCall*>(context);
  return Caught(call.thrown, [&] { call.visitor.Skipped(); });
}

struct AddressCall {
  std::vector<PostAddress> addresses;
  std::exception_ptr thrown;
};

// Copies the three texts at once, each staying empty as an optional where the module gives null,
// so that the list can outlive the call.
int TakeAddress(void* context, const torvel_post_address* address) {
  auto& call = *static_cast<AddressCall*>(context);
  return Caught(call.thrown, [&] {
    call.addresses.push_back({address->is_mailbox != 0, Optional(address->name),
                              Optional(address->address), Optional(address->idn_address)});
  });
}

// Borrows the strings of `mailbox`: the pointers hold only while that object lives and its texts
// are unchanged.
torvel_post_mailbox MailboxOf(const PostMailbox& mailbox) {
  return {mailbox.name.c_str(), mailbox.address.c_str()};
}

}  // namespace

std::string PostDecodeCharset(std::string_view bytes, std::string_view charset) {
  const torvel_post_api& module = PostModule();
  return BytesOf([&](const torvel_post_output& out) {
    return module.decode_charset(bytes.data(), bytes.size(), charset.data(), charset.size(), &out);
  });
}

std::string PostDecodeTextFile(std::string_view bytes) {
  const torvel_post_api& module = PostModule();
  return BytesOf([&](const torvel_post_output& out) {
    return module.decode_text_file(bytes.data(), bytes.size(), &out);
  });
}

std::string PostHtmlToText(std::string_view html) {
  const torvel_post_api& module = PostModule();
  return BytesOf([&](const torvel_post_output& out) {
    return module.html_to_text(html.data(), html.size(), &out);
  });
}

PostMailRead PostReadMail(std::string_view bytes, bool mbox, int mostMessages,
                          PostTreeVisitor& visitor) {
  const torvel_post_api& module = PostModule();
  TreeCall call{visitor, {}};
  const torvel_post_tree_sink sink{&call, OpenNode, CloseNode, SkipMessage};
  torvel_post_read read{};
  // As in BytesOf, call.thrown is bound by reference and read only after read_mail has returned.
  Finish(module.read_mail(bytes.data(), bytes.size(),
                          mbox ? TORVEL_POST_MBOX : TORVEL_POST_MESSAGE_FILE, mostMessages, &sink,
                          &read),
         call.thrown);
  return {read.messages, read.more != 0};
}

std::optional<std::vector<PostAddress>> PostParseAddresses(std::string_view text) {
  const torvel_post_api& module = PostModule();
  AddressCall call;
  const torvel_post_address_sink sink{&call, TakeAddress};
  int listed = 0;
  Finish(module.parse_addresses(text.data(), text.size(), &sink, &listed), call.thrown);
  // No list is a different answer from a list without addresses: `listed` decides, and addresses
  // already taken are dropped when it is 0.
  if (listed == 0) return std::nullopt;
  return std::move(call.addresses);
}

std::string PostBuildMail(const PostMail& mail) {
  const torvel_post_api& module = PostModule();
  // `made` points into this vector, so it must stay alive and unchanged from to.data() until
  // build_mail has returned.
  std::vector<torvel_post_mailbox> to;
  to.reserve(mail.to.size());
  for (const PostMailbox& mailbox : mail.to) to.push_back(MailboxOf(mailbox));
  torvel_post_mail made{};
  made.from = MailboxOf(mail.from);
  made.to = to.data();
  made.to_count = to.size();
  made.subject = mail.subject.c_str();
  made.date = mail.date;
  made.id_domain = mail.idDomain.c_str();
  // The two bodies and the attachment go with their sizes and may hold NUL bytes; the fields
  // passed by c_str() alone carry no length.
  made.plain = mail.plain.data();
  made.plain_size = mail.plain.size();
  made.html = mail.html.data();
  made.html_size = mail.html.size();
  made.attachment = mail.attachment.data();
  made.attachment_size = mail.attachment.size();
  made.attachment_name = mail.attachmentName.c_str();
  Collected collected;
  const torvel_post_output out{&collected, Put};
  const char* failed = nullptr;
  // The call stands in a statement of its own because Finish takes `failed` by value: inside one
  // argument list the pointer could be read, still null, before build_mail sets it.
  const int status = module.build_mail(&made, &out, &failed);
  Finish(status, collected.thrown, failed);
  return std::move(collected.bytes);
}
