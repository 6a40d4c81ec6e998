// The mail module as the program loads it: the built torvel-post.so beside the program, loaded
// on the first call that needs mail and not before, every function of its face called across
// the real boundary, and a module that cannot serve refused with its file and the reason.

#include "post_client/post_module.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "mail_in/html_text.h"
#include "mail_in/reply_file.h"
#include "mail_in/text_decoding.h"
#include "mail_out/address_book.h"
#include "mail_out/turn_mail.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"

namespace {

namespace fs = std::filesystem;

// Searches the whole memory map of this process for a plain substring, so "libgmime" matches
// whatever folder or version suffix surrounds it. The answer holds only for the moment of the
// call.
bool Mapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string all((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  return all.find(name) != std::string::npos;
}

// The message of the error stop that loading `file` ends with; "" when it loads.
std::string LoadStop(const std::string& file) {
  try {
    LoadPostModule(file);
  } catch (const RunEnd& end) {
    // A wrong exit code is recorded as a failure without ending the helper, so the caller still
    // gets the message to compare.
    EXPECT_EQ(end.exitCode, kExitError);
    return end.message;
  }
  return "";
}

// Asks the dynamic loader itself why it refuses the file, so the expected messages need not spell
// out its wording, which differs between systems. Returns "" when the file does load.
std::string LoaderReason(const std::string& file) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle != nullptr) {
    dlclose(handle);
    return "";
  }
  return dlerror();
}

TEST(PostModule, IsLoadedOnlyByTheFirstCallThatNeedsMail) {
  // What follows means something only while the module is not yet mapped, which depends on the
  // tests that ran earlier in the same process.
  if (Mapped("torvel-post.so")) GTEST_SKIP() << "an earlier test of this process loaded it";
  EXPECT_FALSE(Mapped("libgmime"));
  EXPECT_FALSE(Mapped("libxml2"));
  // These two calls must get by without the module; HtmlToText below is the first that needs it.
  EXPECT_EQ(IsTooLargeHtml("<p>"), false);
  EXPECT_EQ(Unflow("a \nb\n", false), "a b\n");
  EXPECT_FALSE(Mapped("torvel-post.so"));
  EXPECT_EQ(HtmlToText("<p>eins</p><p>zwei</p>"), "eins\nzwei\n");
  EXPECT_TRUE(Mapped("torvel-post.so"));
  EXPECT_TRUE(Mapped("libgmime"));
  EXPECT_TRUE(Mapped("libxml2"));
}

TEST(PostModule, IsTheOneBesideTheProgram) {
  // Both paths are resolved first, so links or relative parts in either spelling do not matter.
  // Both files must exist, or canonical throws.
  EXPECT_EQ(fs::canonical(PostModuleFile()), fs::canonical(TORVEL_POST_MODULE));
}

TEST(PostModule, DecodesAcrossTheBoundary) {
  EXPECT_EQ(DecodeCharset("Gr\xfc\xdf", "ISO-8859-1"), "Grüß");
  // 0x80 and 0x84 are control codes in ISO-8859-1, but € and „ in Windows-1252, which is the
  // reading expected here.
  EXPECT_EQ(DecodeCharset("\x80 \x84", ""), "€ „");
  // The length is given because the text holds zero bytes: 2 for the byte order mark and 4
  // UTF-16LE units of 2 make 10. The literal is split because \xfe would otherwise take the "a" as
  // a further hex digit. CR LF comes back as a single LF.
  EXPECT_EQ(DecodeTextFile(std::string("\xff\xfe"
                                       "a\0\xe4\0\r\0\n\0",
                                       10)),
            "aä\n");
  EXPECT_EQ(HtmlToText(""), "");
}

TEST(PostModule, WritesAMailAndReadsItBack) {
  ResetGameState();
  game.numPlayers = 1;
  PlayerAt(1).pseudonym = std::string("Jörg"_cp);
  // The literal is split after \xBC because the "c" that follows would count as a hex digit.
  const AddressBook book = ReadAddressBook(
      "Von: Hans Spielleiter <gm@b\xC3\xBC"
      "cher.example>\n1: Jörg <joerg@example.de>, zweite@example.de\n");
  ASSERT_TRUE(HasAddress(book, 1));
  EXPECT_EQ(book.sender.domain, "xn--bcher-kva.example");
  EXPECT_EQ(book.recipients[1].size(), 2u);
  MailTurn turn;
  turn.gameName = "Börse";
  turn.turnName = "Herbst 1902";
  turn.subject = "Börse: Auswertung Herbst 1902";
  turn.report = "Kurse\n";
  turn.attachmentName = "BOERSE-1902-2.htm";
  turn.attachment = "<html><body><p>Seite</p></body></html>\r\n";
  // A fixed time lets the date read back from the mail be compared exactly.
  constexpr std::time_t kWhen = 1700000000;
  const std::string mail = PlayerMail(turn, book, 1, "", kWhen);

  const ReplyFile file = ReadReplyFile("gesendet.eml", mail, 0, FormSecret{});
  // Must be an ASSERT, since the next line indexes the first message.
  ASSERT_EQ(file.messages.size(), 1u);
  const MessageFacts& facts = file.messages[0].source.facts;
  // The header names the domain as the DNS spells it.
  EXPECT_EQ(facts.sender, "Hans Spielleiter <gm@xn--bcher-kva.example>");
  EXPECT_EQ(facts.subject, turn.subject);
  EXPECT_TRUE(facts.hasDate);
  EXPECT_EQ(facts.date, kWhen);
  EXPECT_NE(facts.messageId.find("@xn--bcher-kva.example"), std::string::npos);
  EXPECT_TRUE(file.partsNotRead.empty());
  EXPECT_EQ(file.withoutForm.size(), 1u);
}

// What a callback of the program throws comes out of the call, through the module.
class Throwing : public PostTreeVisitor {
 public:
  void Open(const torvel_post_node& node) override {
    // Throws before the count goes up, so the node that throws is not counted: the message makes
    // it 1, and its plain text part leaves it at 1.
    if (node.kind == TORVEL_POST_PLAIN) throw std::runtime_error("aus dem Baum");
    ++opened;
  }
  void Close() override {}
  void Skipped() override {}
  int opened = 0;
};

TEST(PostModule, HandsBackWhatTheProgramsCallbackThrew) {
  Throwing visitor;
  try {
    PostReadMail("From: a\nSubject: b\n\nText\n", false, 1, visitor);
    ADD_FAILURE() << "nothing thrown";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "aus dem Baum");
  }
  EXPECT_EQ(visitor.opened, 1);  // the message; its text part stopped the walk
  // A further call after the exception shows that the module still works.
  EXPECT_EQ(HtmlToText("a<br>b"), "a\nb\n");
}

TEST(PostModule, AModuleThatCannotServeStopsTheRunNamingItsFileAndWhy) {
  const fs::path folder = fs::path(testing::TempDir()) / "torvel-post-module-test";
  fs::create_directories(folder);
  const std::string missing = (folder / "fehlt.so").string();
  const std::string notAModule = (folder / "kein-modul.so").string();
  std::ofstream(notAModule) << "kein Modul\n";
  for (const std::string& file : {missing, notAModule}) {
    const std::string reason = LoaderReason(file);
    // An empty reason would mean that the file loaded, and there would be no refusal to compare
    // with.
    ASSERT_NE(reason, "") << file;
    EXPECT_EQ(LoadStop(file), " Fehler: Das Mail-Modul " + file +
                                  std::string(" lässt sich nicht laden ("_cp) + reason + ").");
  }
  // The table of this module holds only null functions, so the refusal has to come from its
  // version number, before anything in it is called.
  EXPECT_EQ(LoadStop(TORVEL_OTHER_VERSION_MODULE),
            " Fehler: Das Mail-Modul " + std::string(TORVEL_OTHER_VERSION_MODULE) +
                std::string(" gehört zu einer anderen Version von torvel (Schnittstelle "_cp) +
                std::to_string(TORVEL_POST_ABI_VERSION + 1) + " statt " +
                std::to_string(TORVEL_POST_ABI_VERSION) + ").");
  // Never a bare name, which the loader would look for along its search path.
  EXPECT_EQ(LoadStop("torvel-post.so"),
            std::string(" Fehler: Das Mail-Modul torvel-post.so lässt sich nicht laden (kein "
                        "vollständiger Pfad)."_cp));
  EXPECT_EQ(LoadStop(""),
            std::string(" Fehler: Das Mail-Modul torvel-post.so lässt sich nicht laden ("_cp) +
                "/proc/self/exe nennt den Ordner des Programms nicht).");
  // The refusals above must not keep the right module from loading afterwards.
  EXPECT_EQ(LoadStop(TORVEL_POST_MODULE), "");
  fs::remove_all(folder);
}

}  // namespace
