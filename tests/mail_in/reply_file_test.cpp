// What a file of the replies folder is taken for, by its content more than by its name.

#include <glib.h>
#include <gtest/gtest.h>

#include <string>

#include "mail_in/reply_file.h"
#include "mail_test_game.h"

namespace {

// Checks how the bytes of one file become messages with forms, or a reason why they were not read.
// Form builds a form with an order filled in, Read hands the bytes over with the same secret the
// form was made with, and CountedOrder picks the order out of the form that counts. The tests go
// through mails, texts in several encodings, HTML and mboxes, then the limits on size. A refusal
// of the whole file is in notRead, while partsNotRead names what was left out of a file otherwise
// read. Each test starts the mail test game first.
std::string Form(int32_t order) {
  std::string form = FormText(3, "", TestSecret());
  const std::string land = "Bestand 100):";
  form.insert(form.find(land) + land.size(), " " + std::to_string(order));
  return form;
}

ReplyFile Read(const std::string& name, const std::string& bytes) {
  return ReadReplyFile(name, bytes, 0, TestSecret());
}

int32_t CountedOrder(const ReplyFile& file, std::size_t message = 0) {
  const ReplyMessage& m = file.messages.at(message);
  // A negative index means that no form of the message counts. The -1 cannot be mistaken for an
  // order here, since the orders these tests fill in are all positive.
  if (m.counting < 0) return -1;
  return m.forms[static_cast<std::size_t>(m.counting)].orders[1];
}

TEST(ReplyFile, AFileThatBeginsWithHeaderFieldsIsAMailWhateverItsName) {
  StartMailTestGame();
  const ReplyFile mail = Read("original.txt",
                              "Return-Path: <cora@example.org>\r\nFrom: Cora "
                              "<cora@example.org>\r\n\r\n" +
                                  Form(5));
  ASSERT_EQ(mail.messages.size(), 1u);
  EXPECT_EQ(mail.messages[0].source.facts.sender, "Cora <cora@example.org>");
  EXPECT_EQ(CountedOrder(mail), 5);
  // A pasted form that lost its first lines begins like a header field, but is a text.
  std::string form = Form(6);
  form.erase(0, form.find("Kennung:"));
  const ReplyFile text = Read("form.txt", form);
  ASSERT_EQ(text.messages.size(), 1u);
  EXPECT_EQ(text.messages[0].source.facts.sender, "");
  // Without the erased opening lines the rest is not recognised as a form, so the message is
  // listed under withoutForm instead.
  EXPECT_TRUE(text.messages[0].forms.empty());
  EXPECT_EQ(text.withoutForm.size(), 1u);
}

TEST(ReplyFile, TextFilesInTheirCharsetsAndHtmlFiles) {
  StartMailTestGame();
  const std::string form = Form(7);
  gsize size = 0;
  char* converted = g_convert(form.data(), static_cast<gssize>(form.size()), "UTF-16BE", "UTF-8",
                              nullptr, &size, nullptr);
  ASSERT_NE(converted, nullptr);
  // In UTF-16 each ASCII character brings a zero byte, so the length has to be given; a C string
  // would end at the first one.
  const std::string utf16(converted, size);
  g_free(converted);
  // The converted bytes carry no byte order mark, so the big-endian one is put in front by hand.
  EXPECT_EQ(CountedOrder(Read("zug.txt", "\xfe\xff" + utf16)), 7);
  EXPECT_EQ(CountedOrder(Read("zug.txt", "\xef\xbb\xbf" + Form(8))), 8);
  EXPECT_EQ(CountedOrder(Read("zug.htm", "<html><body><pre>" + Form(9) + "</pre></body></html>")),
            9);
  const ReplyFile empty = Read("leer.txt", "");
  // An empty file counts as read: it is a message without a form, not a failure.
  EXPECT_TRUE(empty.notRead.empty());
  EXPECT_EQ(empty.withoutForm.size(), 1u);
}

TEST(ReplyFile, WhatIsNeitherMailNorTextIsNotRead) {
  StartMailTestGame();
  // The length 10 keeps the zero byte inside the literal, which would otherwise cut the data to
  // four bytes.
  EXPECT_EQ(Read("bild.jpg", std::string("\xff\xd8\xff\xe0\0\x10JFIF", 10)).notRead,
            "weder eine Mail noch ein Text");
  EXPECT_EQ(Read("x.dat", "\x78\x9f\x3e\x22rest").notRead,
            "im Outlook-Format winmail.dat (TNEF), das sich nicht lesen lässt");
  // The name decides here, whatever the case of its ending: the content is a readable form and is
  // still refused. The first 34 bytes compared are plain ASCII.
  EXPECT_EQ(Read("Zug.MSG", Form(1)).notRead.substr(0, 34), "eine Outlook-Nachricht (.msg), die");
}

TEST(ReplyFile, AnMboxWithoutDatesKeepsThePlacesOfItsMessages) {
  StartMailTestGame();
  const std::string box = "From cora@example.org Mon Apr  1 10:00:00 2024\nFrom: Cora\n\n" +
                          Form(1) +
                          "\nFrom cora@example.org Mon Apr  1 11:00:00 2024\nFrom: "
                          "Cora\nX-Mozilla-Status: 0001\n\n" +
                          Form(2);
  const ReplyFile file = Read("Posteingang", box);
  ASSERT_EQ(file.messages.size(), 2u);
  EXPECT_EQ(file.messages[1].source.place, 2);
  EXPECT_TRUE(file.messages[1].source.inMbox);
  // The time in the "From " separator line is not taken for a Date header, so only the place,
  // counted from 1, tells which message is later.
  EXPECT_FALSE(file.messages[1].source.facts.hasDate);
  EXPECT_EQ(CountedOrder(file, 1), 2);
  // A status of 0001 does not mark a message as deleted, so both messages stay.
  EXPECT_EQ(file.deleted, 0);
}

TEST(ReplyFile, OfAWholeMailboxTheFirstMessagesAndFormsAreRead) {
  StartMailTestGame();
  std::string box;
  for (int i = 0; i < 2500; ++i) {
    // The title line alone is enough to count as a form, which keeps 2500 messages small.
    box += "From a\nSubject: " + std::to_string(i) + "\n\ntorvel-Zugformular 1\n";
  }
  const ReplyFile file = Read("Posteingang", box);
  EXPECT_EQ(file.messages.size(), 2000u);
  std::size_t forms = 0;
  for (const ReplyMessage& message : file.messages) forms += message.forms.size();
  // The limit on forms holds for the whole file, not per message: each message brings one, so the
  // second thousand of the kept messages has none.
  EXPECT_EQ(forms, 1000u);
  ASSERT_EQ(file.partsNotRead.size(), 2u);
  EXPECT_EQ(file.partsNotRead[0].reason,
            "hält mehr als 1000 Formulare; nur die ersten sind gelesen");
  EXPECT_EQ(file.partsNotRead[1].reason,
            "hält mehr als 2000 Nachrichten; nur die ersten sind gelesen");
}

TEST(ReplyFile, WhatIsBuiltLikeNoReplyIsReadInPartOrNotAtAll) {
  StartMailTestGame();
  std::string parts;
  for (int i = 0; i < 1500; ++i) parts += "--b\nContent-Type: text/plain\n\nx\n";
  const ReplyFile many =
      Read("a.eml", "From: a\nContent-Type: multipart/mixed; boundary=b\n\n" + parts + "--b--\n");
  ASSERT_EQ(many.partsNotRead.size(), 1u);
  EXPECT_EQ(many.partsNotRead[0].reason, "die Teile nach den ersten 1000");
  std::string more;
  for (int i = 0; i < 25001; ++i) more += "--b\n";
  // Bare boundary lines count too: 25001 of them refuse the whole file, where 1500 parts above
  // only lost those after the first 1000.
  EXPECT_EQ(Read("b.eml", "From: a\nContent-Type: multipart/mixed; boundary=b\n\n" + more).notRead,
            "hält mehr Teile, als Antworten haben können");
  std::string html;
  for (int i = 0; i < 200001; ++i) html += "<br>";
  EXPECT_EQ(Read("c.htm", html).notRead, "eine HTML-Datei mit mehr als 200000 Elementen");
  // Cutting four characters removes one "<br>" and leaves exactly 200000 elements, the highest
  // number still accepted.
  EXPECT_TRUE(Read("d.htm", html.substr(4)).notRead.empty());
}

TEST(ReplyFile, AnInlineEncryptedTextIsNamed) {
  StartMailTestGame();
  const ReplyFile file = Read("geheim.eml",
                              "From: Bea\nSubject: x\n\n-----BEGIN PGP MESSAGE-----\n"
                              "\nhQEMA\n-----END PGP MESSAGE-----\n");
  ASSERT_EQ(file.partsNotRead.size(), 1u);
  EXPECT_EQ(file.partsNotRead[0].reason,
            "verschlüsselter Text (PGP), den torvel nicht entschlüsseln kann");
  // The encrypted text is named and the mail is still listed as one without a form, so the game
  // master sees both the sender's mail and the reason.
  EXPECT_EQ(file.withoutForm.size(), 1u);
}

}  // namespace
