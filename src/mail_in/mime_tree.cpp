#include "mail_in/mime_tree.h"

#include "mail_in/gobject_owner.h"
#include "mail_in/text_decoding.h"

namespace {

// GMime stops nesting long before this; the bound keeps the walk's own stack small whatever
// it hands over.
constexpr int kDeepestPart = 100;
// A reply has a handful of parts; of a message with very many, this many are read, so that its
// tree stays small.
constexpr int kMostParts = 1000;

// What the walk through one message's parts has met so far.
struct Walk {
  int parts = 0;
};

std::string Lower(const char* text) {
  std::string lower = text == nullptr ? "" : text;
  for (char& c : lower) c = g_ascii_tolower(c);
  return lower;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

MimeNode NotRead(std::string reason) {
  MimeNode node;
  node.kind = MimeNode::Kind::kNotRead;
  node.reason = std::move(reason);
  return node;
}

std::string Named(const std::string& fileName) {
  return fileName.empty() ? std::string() : " \"" + fileName + "\"";
}

// The bytes of a part's content with its transfer encoding undone.
std::string ContentBytes(GMimePart* part) {
  GMimeDataWrapper* content = g_mime_part_get_content(part);
  if (content == nullptr) return {};
  GPtr<GMimeStream> memory(g_mime_stream_mem_new());
  if (g_mime_data_wrapper_write_to_stream(content, memory.get()) < 0) return {};
  GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory.get()));
  return std::string(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

MimeNode TextLeaf(GMimePart* part, MimeNode::Kind kind) {
  GMimeObject* object = GMIME_OBJECT(part);
  MimeNode node;
  node.kind = kind;
  const char* charset = g_mime_object_get_content_type_parameter(object, "charset");
  node.text = DecodeCharset(ContentBytes(part), charset == nullptr ? "" : charset);
  node.flowed = Lower(g_mime_object_get_content_type_parameter(object, "format")) == "flowed";
  node.delSp = Lower(g_mime_object_get_content_type_parameter(object, "delsp")) == "yes";
  return node;
}

MimeNode Leaf(GMimePart* part, bool inRelated) {
  GMimeContentType* type = g_mime_object_get_content_type(GMIME_OBJECT(part));
  const std::string media = Lower(g_mime_content_type_get_media_type(type));
  const std::string subtype = Lower(g_mime_content_type_get_media_subtype(type));
  const std::string mime = media + "/" + subtype;
  const char* rawName = g_mime_part_get_filename(part);
  const std::string fileName = rawName == nullptr ? "" : rawName;
  const std::string name = Lower(rawName);
  if (name == "winmail.dat" || subtype == "ms-tnef" || subtype == "vnd.ms-tnef") {
    return NotRead("Anhang" + Named(fileName) +
                   " im Outlook-Format winmail.dat (TNEF), das sich nicht lesen lässt");
  }
  if (EndsWith(name, ".msg") || subtype == "vnd.ms-outlook") {
    return NotRead("Anhang" + Named(fileName) +
                   " im Outlook-Format .msg, das sich nicht lesen lässt");
  }
  if (mime == "application/pgp-encrypted" || subtype == "pkcs7-mime" || subtype == "x-pkcs7-mime") {
    return NotRead("verschlüsselter oder S/MIME-signierter Teil" + Named(fileName) +
                   ", den torvel nicht entschlüsseln kann");
  }
  if (subtype == "pgp-signature" || subtype == "pkcs7-signature" ||
      subtype == "x-pkcs7-signature") {
    return {};
  }
  if (mime == "text/html") return TextLeaf(part, MimeNode::Kind::kHtml);
  if (media == "text") return TextLeaf(part, MimeNode::Kind::kPlain);
  // Some mail programs send an attached form file as bytes without a type.
  if (mime == "application/octet-stream" && EndsWith(name, ".txt")) {
    return TextLeaf(part, MimeNode::Kind::kPlain);
  }
  const bool attached = !fileName.empty() || g_mime_part_is_attachment(part) != FALSE;
  if (!attached || inRelated) return {};
  return NotRead("Anhang" + Named(fileName) + " (" + mime + "), der kein Text ist");
}

MimeNode PartTree(GMimeObject* object, bool inRelated, int depth, Walk& walk);

MessageFacts FactsOf(GMimeMessage* message) {
  MessageFacts facts;
  InternetAddressList* from = g_mime_message_get_from(message);
  if (from != nullptr) {
    facts.sender = TextOf(GText(internet_address_list_to_string(from, nullptr, FALSE)));
  }
  const char* subject = g_mime_message_get_subject(message);
  facts.subject = subject == nullptr ? "" : subject;
  const char* id = g_mime_message_get_message_id(message);
  facts.messageId = id == nullptr ? "" : id;
  GDateTime* date = g_mime_message_get_date(message);
  if (date != nullptr) {
    facts.hasDate = true;
    facts.date = g_date_time_to_unix(date);
  }
  return facts;
}

MimeNode MessageNode(GMimeMessage* message, int depth, Walk& walk) {
  MimeNode node;
  node.kind = MimeNode::Kind::kMessage;
  node.facts = FactsOf(message);
  GMimeObject* body = g_mime_message_get_mime_part(message);
  if (body != nullptr) node.children.push_back(PartTree(body, false, depth + 1, walk));
  return node;
}

MimeNode MultipartTree(GMimeMultipart* multipart, int depth, Walk& walk) {
  GMimeObject* object = GMIME_OBJECT(multipart);
  if (GMIME_IS_MULTIPART_ENCRYPTED(object)) {
    return NotRead("verschlüsselter Teil (PGP/MIME), den torvel nicht entschlüsseln kann");
  }
  const int count = g_mime_multipart_get_count(multipart);
  if (GMIME_IS_MULTIPART_SIGNED(object)) {
    if (count < 1) return {};
    return PartTree(g_mime_multipart_get_part(multipart, GMIME_MULTIPART_SIGNED_CONTENT), false,
                    depth + 1, walk);
  }
  GMimeContentType* type = g_mime_object_get_content_type(object);
  const std::string subtype = Lower(g_mime_content_type_get_media_subtype(type));
  MimeNode node;
  node.kind = subtype == "alternative" ? MimeNode::Kind::kAlternative : MimeNode::Kind::kParts;
  for (int i = 0; i < count; ++i) {
    if (walk.parts >= kMostParts) {
      node.children.push_back(NotRead("die Teile nach den ersten " + std::to_string(kMostParts)));
      break;
    }
    node.children.push_back(
        PartTree(g_mime_multipart_get_part(multipart, i), subtype == "related", depth + 1, walk));
  }
  return node;
}

MimeNode PartTree(GMimeObject* object, bool inRelated, int depth, Walk& walk) {
  if (depth > kDeepestPart) return NotRead("zu tief verschachtelter Teil");
  ++walk.parts;
  if (GMIME_IS_MULTIPART(object)) return MultipartTree(GMIME_MULTIPART(object), depth, walk);
  if (GMIME_IS_MESSAGE_PART(object)) {
    GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
    if (inner == nullptr) return {};
    return MessageNode(inner, depth, walk);
  }
  if (GMIME_IS_MESSAGE_PARTIAL(object)) {
    return NotRead("Teil einer zerlegten Nachricht (message/partial)");
  }
  if (GMIME_IS_PART(object)) return Leaf(GMIME_PART(object), inRelated);
  return {};
}

}  // namespace

MimeNode MessageTree(GMimeMessage* message) {
  StartMailLibraries();
  Walk walk;
  return MessageNode(message, 0, walk);
}
