/*
 * Builds a whole mail as a tree of GMime objects and writes it out as bytes. BuildMail fills the
 * header fields, then assembles the body from the inside out: two text parts go into an
 * alternative, that and the attachment into a mixed multipart, and this into the message, which
 * Bytes writes last. Own and Checked turn a null from a constructor into a GMimeFailure naming the
 * piece in German, and the owners release what was made up to then.
 */
#include "post/gobject_owner.h"
#include "post/mail_making.h"

namespace post {
namespace {

GOwned<InternetAddress> NewMailbox(const torvel_post_mailbox& mailbox) {
  // An empty name goes on as null, so the mailbox has no display name instead of an empty one.
  const bool named = mailbox.name != nullptr && mailbox.name[0] != '\0';
  return Own(internet_address_mailbox_new(named ? mailbox.name : nullptr, mailbox.address),
             "eine Adresse");
}

// A leaf of the message holding bytes in a transfer encoding.
GOwned<GMimePart> NewPart(GMimePart* made, std::string_view bytes, GMimeContentEncoding encoding) {
  GOwned<GMimePart> part = Own(made, "einen Teil der Mail");
  const GOwned<GMimeStream> stream =
      Own(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()), "einen Datenstrom");
  // DEFAULT says that the bytes in the stream are not encoded yet; the encoding set on the part
  // below is applied only when the mail is written.
  const GOwned<GMimeDataWrapper> content =
      Own(g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT),
          "den Inhalt eines Teils");
  g_mime_part_set_content(part.get(), content.get());
  g_mime_part_set_content_encoding(part.get(), encoding);
  return part;
}

GOwned<GMimePart> TextPart(const char* subtype, std::string_view text) {
  GOwned<GMimePart> part = NewPart(GMIME_PART(g_mime_text_part_new_with_subtype(subtype)), text,
                                   GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
  // Only labels the text. The bytes were stored as they came, so the caller must pass UTF-8.
  g_mime_text_part_set_charset(GMIME_TEXT_PART(part.get()), "utf-8");
  return part;
}

GOwned<GMimeMultipart> Multipart(const char* subtype) {
  return Own(g_mime_multipart_new_with_subtype(subtype), "einen mehrteiligen Teil der Mail");
}

std::string Bytes(GMimeMessage* message) {
  const GOwnedFormatOptions options(
      Checked(g_mime_format_options_new(), "die Schreibweise der Mail"));
  // The mail format requires CR LF, whatever line end is usual on the platform.
  g_mime_format_options_set_newline_format(options.get(), GMIME_NEWLINE_FORMAT_DOS);
  const GOwned<GMimeStream> stream = Own(g_mime_stream_mem_new(), "einen Datenstrom");
  if (g_mime_object_write_to_stream(GMIME_OBJECT(message), options.get(), stream.get()) < 0) {
    GMimeFailed("den Text der Mail");
  }
  const GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
  // The array belongs to the stream, which is released on return, so the bytes are copied out
  // first.
  return std::string(reinterpret_cast<const char*>(array->data), array->len);
}

}  // namespace

std::string BuildMail(const torvel_post_mail& mail) {
  UseGMime();
  const GOwned<GMimeMessage> message = Own(g_mime_message_new(TRUE), "eine Mail");
  GMimeObject* head = GMIME_OBJECT(message.get());

  const GOwned<InternetAddress> from = NewMailbox(mail.from);
  internet_address_list_add(g_mime_message_get_from(message.get()), from.get());
  for (std::size_t i = 0; i < mail.to_count; ++i) {
    const GOwned<InternetAddress> to = NewMailbox(mail.to[i]);
    internet_address_list_add(g_mime_message_get_addresses(message.get(), GMIME_ADDRESS_TYPE_TO),
                              to.get());
  }
  g_mime_message_set_subject(message.get(), mail.subject, "utf-8");
  // In UTC: the program reads no environment, the time zone included; a mail program shows the
  // time in its own zone all the same.
  const GOwnedDateTime date(
      Checked(g_date_time_new_from_unix_utc(static_cast<gint64>(mail.date)), "das Datum der Mail"));
  g_mime_message_set_date(message.get(), date.get());
  // The Message-ID names the sender's domain, never the machine that wrote the mail.
  const GChars id(Checked(g_mime_utils_generate_message_id(mail.id_domain), "die Message-ID"));
  g_mime_message_set_message_id(message.get(), id.get());
  g_mime_object_set_header(head, "X-Unsent", "1", nullptr);

  const GOwned<GMimeMultipart> alternative = Multipart("alternative");
  const GOwned<GMimePart> plain = TextPart("plain", std::string_view(mail.plain, mail.plain_size));
  const GOwned<GMimePart> html = TextPart("html", std::string_view(mail.html, mail.html_size));
  // The order matters: in a multipart/alternative the last version a reader can show is the
  // preferred one, so the html follows the plain text.
  g_mime_multipart_add(alternative.get(), GMIME_OBJECT(plain.get()));
  g_mime_multipart_add(alternative.get(), GMIME_OBJECT(html.get()));

  // TextPart does not fit here, as it labels its text UTF-8 and writes it quoted-printable. The
  // check at this place makes a failure name the attachment, where NewPart would speak only of a
  // part of the mail.
  const GOwned<GMimePart> page = NewPart(
      Checked(g_mime_part_new_with_type("text", "html"), "den Anhang"),
      std::string_view(mail.attachment, mail.attachment_size), GMIME_CONTENT_ENCODING_BASE64);
  // Nothing is converted here either, so the attachment's bytes must already be in this charset.
  g_mime_object_set_content_type_parameter(GMIME_OBJECT(page.get()), "charset", "iso-8859-1");
  g_mime_object_set_disposition(GMIME_OBJECT(page.get()), GMIME_DISPOSITION_ATTACHMENT);
  g_mime_part_set_filename(page.get(), mail.attachment_name);

  const GOwned<GMimeMultipart> mixed = Multipart("mixed");
  g_mime_multipart_add(mixed.get(), GMIME_OBJECT(alternative.get()));
  g_mime_multipart_add(mixed.get(), GMIME_OBJECT(page.get()));
  g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(mixed.get()));
  return Bytes(message.get());
}

}  // namespace post
