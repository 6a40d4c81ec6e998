/*
 * Walks a parsed message depth first and reports its nodes to the sink through TreeOut. PartTree
 * sorts an object by its GMime type and passes it to MultipartTree, MessageNode or Leaf; the first
 * two come back to PartTree with a greater depth. One Walk carries the sink and the count of parts
 * through the whole recursion. Nodes only point at their texts, so the strings behind them must
 * live until the callback returns. A nonzero callback result throws Stopped, which leaves the open
 * nodes without their closing calls.
 */
#include "post/mime_walk.h"

#include <string>

#include "post/gobject_owner.h"
#include "post/text_decoding.h"

namespace post {

void TreeOut::Open(const torvel_post_node& node) {
  if (sink_.open(sink_.context, &node) != 0) throw Stopped{};
}

void TreeOut::Close() {
  if (sink_.close(sink_.context) != 0) throw Stopped{};
}

void TreeOut::Skipped() {
  if (sink_.skipped(sink_.context) != 0) throw Stopped{};
}

namespace {

// GMime stops nesting long before this; the bound keeps the walk's own stack small whatever
// it hands over.
constexpr int kDeepestPart = 100;
// A reply has a handful of parts; of a message with very many, this many are read, so that its
// tree stays small.
constexpr int kMostParts = 1000;

// What the walk through one message's parts has met so far.
struct Walk {
  explicit Walk(TreeOut& out_) : out(out_) {}
  TreeOut& out;
  int parts = 0;
};

std::string Lower(const char* text) {
  std::string lower = text == nullptr ? "" : text;
  // Lowers ASCII letters only and ignores the locale, so the bytes of UTF-8 letters in a file name
  // stay whole.
  for (char& c : lower) c = g_ascii_tolower(c);
  return lower;
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size is compared first, because the subtraction would wrap around for a text shorter than
  // the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

torvel_post_node NodeOf(int kind) {
  torvel_post_node node{};
  node.kind = kind;
  return node;
}

// The reason may be a temporary of the caller: it lives until this call returns, and the node is
// handed out and closed within it.
void NotRead(const std::string& reason, Walk& walk) {
  torvel_post_node node = NodeOf(TORVEL_POST_NOT_READ);
  node.text = reason.data();
  node.text_size = reason.size();
  walk.out.Leaf(node);
}

void Nothing(Walk& walk) {
  walk.out.Leaf(NodeOf(TORVEL_POST_NOTHING));
}

// Brings its own leading space, so "Anhang" becomes 'Anhang "a.zip"' with a name and stays
// "Anhang" without one.
std::string Named(const std::string& fileName) {
  return fileName.empty() ? std::string() : " \"" + fileName + "\"";
}

// The bytes of a part's content with its transfer encoding undone.
std::string ContentBytes(GMimePart* part) {
  // The content belongs to the part and the byte array below to the stream, so neither gets an
  // owner here. Missing content or a failed write gives an empty text, not an error.
  GMimeDataWrapper* content = g_mime_part_get_content(part);
  if (content == nullptr) return {};
  GOwned<GMimeStream> memory(g_mime_stream_mem_new());
  if (g_mime_data_wrapper_write_to_stream(content, memory.get()) < 0) return {};
  GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.get()));
  return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

void TextLeaf(GMimePart* part, int kind, Walk& walk) {
  GMimeObject* object = GMIME_OBJECT(part);
  torvel_post_node node = NodeOf(kind);
  const char* charset = g_mime_object_get_content_type_parameter(object, "charset");
  const std::string text = DecodeCharset(ContentBytes(part), charset == nullptr ? "" : charset);
  node.text = text.data();
  node.text_size = text.size();
  // A missing parameter comes as null, which Lower turns into "", so both flags are then 0.
  node.flowed = Lower(g_mime_object_get_content_type_parameter(object, "format")) == "flowed";
  node.del_sp = Lower(g_mime_object_get_content_type_parameter(object, "delsp")) == "yes";
  walk.out.Leaf(node);
}

// The first match wins, so the tests go from the special to the general: an attachment named
// "x.msg" but typed text/plain is reported as unreadable instead of being shown as text.
void Leaf(GMimePart* part, bool inRelated, Walk& walk) {
  GMimeContentType* type = g_mime_object_get_content_type(GMIME_OBJECT(part));
  const std::string media = Lower(g_mime_content_type_get_media_type(type));
  const std::string subtype = Lower(g_mime_content_type_get_media_subtype(type));
  const std::string mime = media + "/" + subtype;
  const char* rawName = g_mime_part_get_filename(part);
  const std::string fileName = rawName == nullptr ? "" : rawName;
  const std::string name = Lower(rawName);
  if (name == "winmail.dat" || subtype == "ms-tnef" || subtype == "vnd.ms-tnef") {
    return NotRead("Anhang" + Named(fileName) +
                       " im Outlook-Format winmail.dat (TNEF), das sich nicht lesen lässt",
                   walk);
  }
  if (EndsWith(name, ".msg") || subtype == "vnd.ms-outlook") {
    return NotRead(
        "Anhang" + Named(fileName) + " im Outlook-Format .msg, das sich nicht lesen lässt", walk);
  }
  if (mime == "application/pgp-encrypted" || subtype == "pkcs7-mime" || subtype == "x-pkcs7-mime") {
    return NotRead("verschlüsselter oder S/MIME-signierter Teil" + Named(fileName) +
                       ", den torvel nicht entschlüsseln kann",
                   walk);
  }
  // A detached signature has nothing to read and is no loss to the reader, so it gives NOTHING
  // instead of a reason.
  if (subtype == "pgp-signature" || subtype == "pkcs7-signature" ||
      subtype == "x-pkcs7-signature") {
    return Nothing(walk);
  }
  if (mime == "text/html") return TextLeaf(part, TORVEL_POST_HTML, walk);
  if (media == "text") return TextLeaf(part, TORVEL_POST_PLAIN, walk);
  // Some mail programs send an attached form file as bytes without a type.
  if (mime == "application/octet-stream" && EndsWith(name, ".txt")) {
    return TextLeaf(part, TORVEL_POST_PLAIN, walk);
  }
  const bool attached = !fileName.empty() || g_mime_part_is_attachment(part) != FALSE;
  // A reason is given only for what looks like a real attachment. An unnamed inline image gives
  // NOTHING, and so does a named logo directly inside multipart/related, where it belongs to the
  // HTML beside it.
  if (!attached || inRelated) return Nothing(walk);
  NotRead("Anhang" + Named(fileName) + " (" + mime + "), der kein Text ist", walk);
}

void PartTree(GMimeObject* object, bool inRelated, int depth, Walk& walk);

void MessageNode(GMimeMessage* message, int depth, Walk& walk) {
  torvel_post_node node = NodeOf(TORVEL_POST_MESSAGE);
  std::string sender;
  InternetAddressList* from = g_mime_message_get_from(message);
  if (from != nullptr)
    sender = TextOf(GChars(internet_address_list_to_string(from, nullptr, FALSE)));
  const char* subject = g_mime_message_get_subject(message);
  const std::string subjectText = subject == nullptr ? "" : subject;
  const char* id = g_mime_message_get_message_id(message);
  const std::string idText = id == nullptr ? "" : id;
  node.facts.sender = sender.data();
  node.facts.sender_size = sender.size();
  node.facts.subject = subjectText.data();
  node.facts.subject_size = subjectText.size();
  node.facts.message_id = idText.data();
  node.facts.message_id_size = idText.size();
  // Without a date, has_date keeps the 0 that NodeOf gave it.
  GDateTime* date = g_mime_message_get_date(message);
  if (date != nullptr) {
    node.facts.has_date = 1;
    node.facts.date = g_date_time_to_unix(date);
  }
  walk.out.Open(node);
  GMimeObject* body = g_mime_message_get_mime_part(message);
  // The body starts with inRelated false, so an attachment that forms the whole body of a
  // forwarded message is still reported. Without a body the node has no child.
  if (body != nullptr) PartTree(body, false, depth + 1, walk);
  walk.out.Close();
}

void MultipartTree(GMimeMultipart* multipart, int depth, Walk& walk) {
  GMimeObject* object = GMIME_OBJECT(multipart);
  if (GMIME_IS_MULTIPART_ENCRYPTED(object)) {
    return NotRead("verschlüsselter Teil (PGP/MIME), den torvel nicht entschlüsseln kann", walk);
  }
  const int count = g_mime_multipart_get_count(multipart);
  if (GMIME_IS_MULTIPART_SIGNED(object)) {
    // A signed multipart gets no node of its own: its signed content takes its place in the tree,
    // and the signature beside it is not visited.
    if (count < 1) return Nothing(walk);
    return PartTree(g_mime_multipart_get_part(multipart, GMIME_MULTIPART_SIGNED_CONTENT), false,
                    depth + 1, walk);
  }
  GMimeContentType* type = g_mime_object_get_content_type(object);
  const std::string subtype = Lower(g_mime_content_type_get_media_subtype(type));
  // Only alternative has a kind of its own. For related the difference reaches the direct children
  // as inRelated instead.
  walk.out.Open(NodeOf(subtype == "alternative" ? TORVEL_POST_ALTERNATIVE : TORVEL_POST_PARTS));
  for (int i = 0; i < count; ++i) {
    // The count covers the whole message, not this multipart alone. Once it is used up, the
    // enclosing multiparts with children left stop in the same way, each with its own leaf. The
    // break still leads to Close, so the node opened above is closed.
    if (walk.parts >= kMostParts) {
      NotRead("die Teile nach den ersten " + std::to_string(kMostParts), walk);
      break;
    }
    PartTree(g_mime_multipart_get_part(multipart, i), subtype == "related", depth + 1, walk);
  }
  walk.out.Close();
}

void PartTree(GMimeObject* object, bool inRelated, int depth, Walk& walk) {
  // The top message has depth 0 and its body depth 1, so a part at depth 101 is replaced by a leaf
  // and not entered.
  if (depth > kDeepestPart) return NotRead("zu tief verschachtelter Teil", walk);
  // Multiparts and forwarded messages count as well as leaves.
  ++walk.parts;
  if (GMIME_IS_MULTIPART(object)) return MultipartTree(GMIME_MULTIPART(object), depth, walk);
  if (GMIME_IS_MESSAGE_PART(object)) {
    GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
    if (inner == nullptr) return Nothing(walk);
    return MessageNode(inner, depth, walk);
  }
  // Must come before the test for a plain part: GMime derives its partial message from GMimePart,
  // so a fragment would otherwise end up in Leaf.
  if (GMIME_IS_MESSAGE_PARTIAL(object)) {
    return NotRead("Teil einer zerlegten Nachricht (message/partial)", walk);
  }
  if (GMIME_IS_PART(object)) return Leaf(GMIME_PART(object), inRelated, walk);
  Nothing(walk);
}

}  // namespace

void WalkMessage(GMimeMessage* message, TreeOut& out) {
  StartMailLibraries();
  // A new Walk for each message lets the count of parts start at 0 again for the next message of
  // an mbox.
  Walk walk(out);
  MessageNode(message, 0, walk);
}

}  // namespace post
