#pragma once
// The program's side of the mail module torvel-post.so (post/post_abi.h): GMime and libxml2 are
// loaded with it, on the first call of one of these functions, so that a run without mail never
// pays for them. A module that cannot be loaded, or that belongs to another build of torvel,
// stops the run with an error naming its file and why.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "post/post_abi.h"

// The mail module's table; loaded at the first call.
const torvel_post_api& PostModule();

// The file the program loads: torvel-post.so beside the program (the build folder), else in
// the folder that the install rule puts it in, relative to the program's bin folder. The program
// is found through /proc/self/exe, never through the environment or the working folder.
std::string PostModuleFile();

// The module in `file`, loaded and checked; an error stop when it cannot be loaded or its
// interface is not this program's.
const torvel_post_api& LoadPostModule(const std::string& file);

// Makes PostModule() the table of the module's code linked into the program itself (the tests
// and fuzz targets do that); to be called before the first call.
void UseLinkedPostModule(const torvel_post_api& api);

std::string PostDecodeCharset(std::string_view bytes, std::string_view charset);
std::string PostDecodeTextFile(std::string_view bytes);
std::string PostHtmlToText(std::string_view html);

// Where the messages of a file go, node by node (torvel_post_tree_sink says in which order).
// What the functions throw comes out of PostReadMail.
class PostTreeVisitor {
 public:
  virtual void Open(const torvel_post_node& node) = 0;
  virtual void Close() = 0;
  virtual void Skipped() = 0;

 protected:
  ~PostTreeVisitor() = default;
};

struct PostMailRead {
  int messages = 0;   // messages found, skipped ones included
  bool more = false;  // an mbox held more than mostMessages
};

PostMailRead PostReadMail(std::string_view bytes, bool mbox, int mostMessages,
                          PostTreeVisitor& visitor);

struct PostAddress {
  bool isMailbox = false;
  std::optional<std::string> name;
  std::optional<std::string> address;
  std::optional<std::string> idnAddress;
};

// The addresses of an address list; nothing when GMime reads no list in the text.
std::optional<std::vector<PostAddress>> PostParseAddresses(std::string_view text);

struct PostMailbox {
  std::string name;  // UTF-8, may be empty
  std::string address;
};

// A mail as torvel_post_mail describes it; the texts are UTF-8 and, where GMime takes them as C
// strings, end at a NUL byte.
struct PostMail {
  PostMailbox from;
  std::vector<PostMailbox> to;
  std::string subject;
  int64_t date = 0;  // seconds since 1970
  std::string idDomain;
  std::string plain;
  std::string html;
  std::string_view attachment;  // must outlive the call
  std::string attachmentName;
};

// The bytes of the mail; an error stop naming what GMime could not make.
std::string PostBuildMail(const PostMail& mail);
