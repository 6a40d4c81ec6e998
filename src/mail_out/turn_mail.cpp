#include "mail_out/turn_mail.h"

#include "gamefile/file_names.h"
#include "mail_out/gmime_owned.h"
#include "mail_out/mail_text.h"
#include "mail_out/whole_page.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"
#include "web/history.h"

namespace {

GOwned<InternetAddress> NewMailbox(const Mailbox& mailbox) {
  return Own(internet_address_mailbox_new(mailbox.name.empty() ? nullptr : mailbox.name.c_str(),
                                          mailbox.address.c_str()),
             "eine Adresse");
}

// A leaf of the message holding bytes in a transfer encoding.
GOwned<GMimePart> NewPart(GMimePart* made, std::string_view bytes, GMimeContentEncoding encoding) {
  GOwned<GMimePart> part = Own(made, "einen Teil der Mail");
  const GOwned<GMimeStream> stream =
      Own(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()), "einen Datenstrom");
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
  g_mime_text_part_set_charset(GMIME_TEXT_PART(part.get()), "utf-8");
  return part;
}

GOwned<GMimeMultipart> Multipart(const char* subtype) {
  return Own(g_mime_multipart_new_with_subtype(subtype), "einen mehrteiligen Teil der Mail");
}

std::string Bytes(GMimeMessage* message) {
  const GOwnedFormatOptions options(
      Checked(g_mime_format_options_new(), "die Schreibweise der Mail"));
  g_mime_format_options_set_newline_format(options.get(), GMIME_NEWLINE_FORMAT_DOS);
  const GOwned<GMimeStream> stream = Own(g_mime_stream_mem_new(), "einen Datenstrom");
  if (g_mime_object_write_to_stream(GMIME_OBJECT(message), options.get(), stream.get()) < 0) {
    GMimeFailed("den Text der Mail");
  }
  const GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
  return std::string(reinterpret_cast<const char*>(array->data), array->len);
}

}  // namespace

MailTurn MailTurnOf(const AddressBook& book, std::string_view baseName, std::string_view aus,
                    std::string_view htm) {
  MailTurn turn;
  const std::string key = TurnKeyOf(game.currentYear, game.currentSeason);
  turn.gameName = cp437::ToUtf8(game.gameName);
  turn.turnName =
      cp437::ToUtf8(SeasonNameAt(game.currentSeason)) + " " + std::to_string(game.currentYear);
  turn.subject = turn.gameName + ": Auswertung " + turn.turnName;
  turn.report = ReportLines(aus);
  if (!book.web.empty()) {
    turn.turnPageUrl = book.web + (book.web.back() == '/' ? "" : "/") + "zuege/" + key + ".htm";
  }
  turn.attachmentName = cp437::ToUtf8(BaseNameOf(std::string(baseName))) + "-" + key + ".htm";
  turn.attachment = WholePage(htm);
  return turn;
}

std::string PlayerMail(const MailTurn& turn, const AddressBook& book, int p, std::string_view form,
                       std::time_t when) {
  UseGMime();
  if (!HasAddress(book, p) || book.sender.address.empty()) {
    ErrorStop(" Interner Fehler: Die Mail an Spieler " + std::to_string(p) +
              std::string(" hat keinen Absender oder keinen Empfänger."_cp));
  }
  const GOwned<GMimeMessage> message = Own(g_mime_message_new(TRUE), "eine Mail");
  GMimeObject* head = GMIME_OBJECT(message.get());

  const GOwned<InternetAddress> from = NewMailbox(book.sender);
  internet_address_list_add(g_mime_message_get_from(message.get()), from.get());
  for (const Mailbox& mailbox : book.recipients.at(static_cast<std::size_t>(p))) {
    const GOwned<InternetAddress> to = NewMailbox(mailbox);
    internet_address_list_add(g_mime_message_get_addresses(message.get(), GMIME_ADDRESS_TYPE_TO),
                              to.get());
  }
  g_mime_message_set_subject(message.get(), turn.subject.c_str(), "utf-8");
  // In UTC: the program reads no environment, the time zone included; a mail program shows the
  // time in its own zone all the same.
  const GOwnedDateTime date(
      Checked(g_date_time_new_from_unix_utc(static_cast<gint64>(when)), "das Datum der Mail"));
  g_mime_message_set_date(message.get(), date.get());
  // The Message-ID names the sender's domain, never the machine that wrote the mail.
  const GChars id(
      Checked(g_mime_utils_generate_message_id(book.sender.domain.c_str()), "die Message-ID"));
  g_mime_message_set_message_id(message.get(), id.get());
  g_mime_object_set_header(head, "X-Unsent", "1", nullptr);

  const std::string text = MailText(cp437::ToUtf8(PlayerAt(p).pseudonym), turn.gameName,
                                    turn.turnName, turn.turnPageUrl, turn.report, form);
  const GOwned<GMimeMultipart> alternative = Multipart("alternative");
  const GOwned<GMimePart> plain = TextPart("plain", text);
  const GOwned<GMimePart> html = TextPart("html", MailHtml(turn.subject, text));
  g_mime_multipart_add(alternative.get(), GMIME_OBJECT(plain.get()));
  g_mime_multipart_add(alternative.get(), GMIME_OBJECT(html.get()));

  const GOwned<GMimePart> page =
      NewPart(Checked(g_mime_part_new_with_type("text", "html"), "den Anhang"), turn.attachment,
              GMIME_CONTENT_ENCODING_BASE64);
  g_mime_object_set_content_type_parameter(GMIME_OBJECT(page.get()), "charset", "iso-8859-1");
  g_mime_object_set_disposition(GMIME_OBJECT(page.get()), GMIME_DISPOSITION_ATTACHMENT);
  g_mime_part_set_filename(page.get(), turn.attachmentName.c_str());

  const GOwned<GMimeMultipart> mixed = Multipart("mixed");
  g_mime_multipart_add(mixed.get(), GMIME_OBJECT(alternative.get()));
  g_mime_multipart_add(mixed.get(), GMIME_OBJECT(page.get()));
  g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(mixed.get()));
  return Bytes(message.get());
}
