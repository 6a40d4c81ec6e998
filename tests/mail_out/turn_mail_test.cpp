// The mails of a turn, written and parsed back with GMime: headers, the parts and their
// encodings, the text, the page and the attachment. With TORVEL_MAIL_DIR set, the first test
// also writes the mails and what they were made from there, for mail_check.py.

#include "mail_out/turn_mail.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "mail_out/mail_text.h"
#include "forms/player_file_name.h"
#include "mail_out/whole_page.h"
#include "post/gobject_owner.h"
#include "reports/html_report.h"
#include "reports/text_report.h"
#include "state/cp437.h"
#include "web/web_fixtures.h"

namespace {

namespace fs = std::filesystem;

// Builds the mails of an invented turn and reads them back with GMime, so that the checks are on
// what a receiving program would find. MakeTurn sets up the global game, makes both reports from
// it and combines them with the address book into a MailTurn; PlayerMail then makes the bytes for
// one player, and Parsed, Content and TypeOf take these apart again. The time is fixed so that the
// Date header can be compared.
constexpr std::time_t kWhen = 1700000000;  // Tue, 14 Nov 2023 22:13:20 UTC

// The names and numbers have to fit the players that SetUpSyntheticTurn creates: the first two
// lines go by pseudonym, the others by number.
const std::string kAddresses =
    "# Die Spieler der Synthese\n"
    "Von: Hans Spielleiter <gm@b\xC3\xBC"
    "cher.example>\n"
    "Web: https://example.org/synth\n"
    "J\xC3\xB6rg M\xC3\xBCller <joerg@example.de>\n"
    "A\"<B>\xE2\x98\xBA <ab@example.org>\n"
    "3: Tab Here <tab@example.org>\n"
    "4: zoe@example.org\n";

std::string FormOf(int p) {
  return "Zugformular f\xC3\xBCr Spieler " + std::to_string(p) + "\r\nKrone: +100\r\n";
}

// The sources are kept next to the turn made from them, so that a test can compare the parsed
// parts with what went in.
struct TurnMails {
  AddressBook book;
  MailTurn turn;
  std::string aus;
  std::string htm;
};

TurnMails MakeTurn() {
  // This has to come first: the reports and the matching of pseudonyms below all read the global
  // game.
  SetUpSyntheticTurn(3);
  TurnMails mails;
  mails.aus = TextReportText();
  mails.htm = HtmlReportText();
  mails.book = ReadAddressBook(kAddresses);
  mails.turn = MailTurnOf(mails.book, "SYNTH", mails.aus, mails.htm);
  return mails;
}

GOwned<GMimeMessage> Parsed(const std::string& bytes) {
  // GMime has to be initialised before the first stream is created.
  UseGMime();
  const GOwned<GMimeStream> stream =
      Own(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()), "stream");
  const GOwned<GMimeParser> parser = Own(g_mime_parser_new_with_stream(stream.get()), "parser");
  // The stream and the parser are released on return; GObject counts references, so whatever the
  // message still needs of them stays alive.
  return Own(g_mime_parser_construct_message(parser.get(), nullptr), "message");
}

// The content of a leaf, its transfer encoding undone; CR LF read as LF when `lines`.
std::string Content(GMimeObject* object, bool lines) {
  GMimePart* part = GMIME_PART(object);
  const GOwned<GMimeStream> stream = Own(g_mime_stream_mem_new(), "stream");
  // Writing the data wrapper to a stream undoes base64 or quoted-printable, so the result is the
  // content and not its encoded form.
  g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(part), stream.get());
  const GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
  // The array belongs to the stream, so its bytes are copied before the stream is released at the
  // end of the function.
  std::string bytes(reinterpret_cast<const char*>(array->data), array->len);
  if (lines) std::erase(bytes, '\r');
  return bytes;
}

std::string TypeOf(GMimeObject* object) {
  // GMime returns a newly allocated string here; GChars owns it and the return value is a copy.
  const GChars type(g_mime_content_type_get_mime_type(g_mime_object_get_content_type(object)));
  return type.get();
}

// What mail_check.py reads: the folder of mails as the turn would fill NAME.POST/, the text
// report and the page they were made from, and a list of the mails with what each must hold.
void WriteForTheCheck(const TurnMails& mails, const char* into) {
  const fs::path dir(into);
  // Creates the outer folder as well, so the given path need not exist yet.
  fs::create_directories(dir / "SYNTH.POST");
  WriteBytes(dir / "SYNTH.AUS", mails.aus);
  WriteBytes(dir / "SYNTH.HTM", mails.htm);
  WriteBytes(dir / "SYNTH.POST" / std::string(kReportFileName), ReportInUtf8(mails.aus));
  std::string list;
  for (int p = 1; p <= game.numPlayers; ++p) {
    if (!HasAddress(mails.book, p)) continue;
    const std::string name = MailFileName(p, PlayerAt(p).pseudonym);
    WriteBytes(dir / "SYNTH.POST" / name, PlayerMail(mails.turn, mails.book, p, FormOf(p), kWhen));
    // The form goes beside the SYNTH.POST folder, which is to hold only what a turn would put
    // there.
    WriteBytes(dir / (name + ".form"), FormOf(p));
    // One line per mail: file, address, and the pseudonym as the console shows it.
    list += name + "\t" + mails.book.recipients[static_cast<std::size_t>(p)][0].address + "\t" +
            cp437::ToUtf8(PlayerAt(p).pseudonym) + "\n";
  }
  WriteBytes(dir / "mails.txt", list);
}

TEST(TurnMail, IsTheMessageThatTheTurnCalledFor) {
  const TurnMails mails = MakeTurn();
  // Without the variable nothing is written, and the test runs the same way.
  if (const char* into = std::getenv("TORVEL_MAIL_DIR")) WriteForTheCheck(mails, into);
  EXPECT_EQ(mails.turn.subject, "Börse & <Co> \"1\": Auswertung Herbst 1902");
  EXPECT_EQ(mails.turn.attachmentName, "SYNTH-1902-2.htm");
  // The web address in the book has no slash at its end, so one is added before "zuege/". The 2
  // after the year stands for the autumn turn, as in the attachment's name.
  EXPECT_EQ(mails.turn.turnPageUrl, "https://example.org/synth/zuege/1902-2.htm");
  // Player 2 has the most difficult name, with a quote, angle brackets and a symbol outside ASCII,
  // all of which must survive the To header.
  const std::string bytes = PlayerMail(mails.turn, mails.book, 2, FormOf(2), kWhen);

  // A message file as mail programs and SMTP want it: ASCII, lines ended by CR LF.
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    ASSERT_LT(static_cast<unsigned char>(bytes[i]), 128u) << i;
    if (bytes[i] != '\n') continue;
    ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << i;
    // At the line feed, i - lineStart counts the CR too: a full encoded line of 76 characters
    // gives 77.
    EXPECT_LE(i - lineStart, 78u) << bytes.substr(lineStart, i - lineStart);
    lineStart = i + 1;
  }
  // The loop only measures lines that end in a line feed; this makes sure that no unfinished line
  // is left after the last one.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

  const GOwned<GMimeMessage> message = Parsed(bytes);
  GMimeObject* head = GMIME_OBJECT(message.get());
  EXPECT_STREQ(g_mime_message_get_subject(message.get()), mails.turn.subject.c_str());
  InternetAddressList* from = g_mime_message_get_from(message.get());
  ASSERT_EQ(internet_address_list_length(from), 1);
  auto* sender = INTERNET_ADDRESS_MAILBOX(internet_address_list_get_address(from, 0));
  EXPECT_STREQ(internet_address_get_name(INTERNET_ADDRESS(sender)), "Hans Spielleiter");
  // The bytes were all ASCII, so the host travels in its encoded form, and GMime gives the umlaut
  // back.
  EXPECT_STREQ(internet_address_mailbox_get_addr(sender), "gm@bücher.example");
  InternetAddressList* to = g_mime_message_get_addresses(message.get(), GMIME_ADDRESS_TYPE_TO);
  ASSERT_EQ(internet_address_list_length(to), 1);
  auto* player = INTERNET_ADDRESS_MAILBOX(internet_address_list_get_address(to, 0));
  EXPECT_STREQ(internet_address_get_name(INTERNET_ADDRESS(player)), "A\"<B>☺");
  EXPECT_STREQ(internet_address_mailbox_get_addr(player), "ab@example.org");
  EXPECT_EQ(g_date_time_to_unix(g_mime_message_get_date(message.get())), kWhen);
  const std::string id = g_mime_message_get_message_id(message.get());
  // The part after the @ is the sender's host in its ASCII form.
  EXPECT_EQ(id.substr(id.find('@')), "@xn--bcher-kva.example");
  // Mail programs that know this header open the file as a draft that can still be sent.
  EXPECT_STREQ(g_mime_object_get_header(head, "X-Unsent"), "1");

  GMimeObject* mixed = g_mime_message_get_mime_part(message.get());
  ASSERT_EQ(TypeOf(mixed), "multipart/mixed");
  // The counts and types are asserted, not just expected, because the casts and part indexes that
  // follow rely on them.
  ASSERT_EQ(g_mime_multipart_get_count(GMIME_MULTIPART(mixed)), 2);
  GMimeObject* alternative = g_mime_multipart_get_part(GMIME_MULTIPART(mixed), 0);
  ASSERT_EQ(TypeOf(alternative), "multipart/alternative");
  ASSERT_EQ(g_mime_multipart_get_count(GMIME_MULTIPART(alternative)), 2);
  // In multipart/alternative the preferred form comes last, so the plain text has to be before the
  // HTML.
  GMimeObject* plain = g_mime_multipart_get_part(GMIME_MULTIPART(alternative), 0);
  GMimeObject* html = g_mime_multipart_get_part(GMIME_MULTIPART(alternative), 1);
  GMimeObject* page = g_mime_multipart_get_part(GMIME_MULTIPART(mixed), 1);
  ASSERT_EQ(TypeOf(plain), "text/plain");
  ASSERT_EQ(TypeOf(html), "text/html");
  ASSERT_EQ(TypeOf(page), "text/html");
  for (GMimeObject* text : {plain, html}) {
    EXPECT_STREQ(g_mime_object_get_content_type_parameter(text, "charset"), "utf-8");
    // Without format=flowed a mail program has no leave to join lines, so report and form keep
    // their line breaks.
    EXPECT_EQ(g_mime_object_get_content_type_parameter(text, "format"), nullptr);
    EXPECT_EQ(g_mime_part_get_content_encoding(GMIME_PART(text)),
              GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
  }
  // The expected text is built from the same inputs by MailText, whose wording has its own tests;
  // only its way through the mail is checked here.
  const std::string text = MailText("A\"<B>☺", mails.turn.gameName, "Herbst 1902",
                                    mails.turn.turnPageUrl, ReportLines(mails.aus), FormOf(2));
  EXPECT_EQ(Content(plain, true), text);
  EXPECT_EQ(Content(html, true), MailHtml(mails.turn.subject, text));
  EXPECT_EQ(g_mime_part_get_content_encoding(GMIME_PART(page)), GMIME_CONTENT_ENCODING_BASE64);
  EXPECT_STREQ(g_mime_part_get_filename(GMIME_PART(page)), "SYNTH-1902-2.htm");
  EXPECT_STREQ(g_mime_object_get_disposition(page), "attachment");
  // The attachment is compared byte for byte, with its CRs. EXPECT_TRUE keeps a mismatch from
  // printing two whole pages.
  EXPECT_TRUE(Content(page, false) == WholePage(mails.htm));

  // Every mail gets its own Message-ID.
  const GOwned<GMimeMessage> again =
      Parsed(PlayerMail(mails.turn, mails.book, 2, FormOf(2), kWhen));
  // Both mails have the same arguments, even the time, so the ID cannot depend on these alone.
  EXPECT_NE(std::string(g_mime_message_get_message_id(again.get())), id);
}

TEST(TurnMail, GoesToEveryAddressOfThePlayer) {
  SetUpSyntheticTurn(0);
  // A sender without a name is accepted, and without a Web line the address of the turn's page
  // stays empty.
  const AddressBook book =
      ReadAddressBook("Von: <gm@example.org>\n1: eins@example.org, zwei@example.org\n");
  const MailTurn turn = MailTurnOf(book, "SYNTH", TextReportText(), HtmlReportText());
  EXPECT_EQ(turn.turnPageUrl, "");
  const GOwned<GMimeMessage> message = Parsed(PlayerMail(turn, book, 1, "", kWhen));
  InternetAddressList* to = g_mime_message_get_addresses(message.get(), GMIME_ADDRESS_TYPE_TO);
  // Both addresses are in the To header of a single message; the player does not get one mail for
  // each.
  ASSERT_EQ(internet_address_list_length(to), 2);
  EXPECT_STREQ(internet_address_mailbox_get_addr(
                   INTERNET_ADDRESS_MAILBOX(internet_address_list_get_address(to, 1))),
               "zwei@example.org");
  const std::string id = g_mime_message_get_message_id(message.get());
  EXPECT_EQ(id.substr(id.find('@')), "@example.org");
}

}  // namespace
