/*
 * Puts together the mails of a turn. MailTurnOf derives what they share from the game state, the
 * report and the page; PlayerMail adds one player's pseudonym, addresses and order form and has
 * PostBuildMail turn it all into the message.
 */
#include "mail_out/turn_mail.h"

#include "gamefile/file_names.h"
#include "mail_out/mail_text.h"
#include "mail_out/whole_page.h"
#include "post_client/post_module.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"
#include "web/history.h"

namespace {

PostMailbox MailboxOf(const Mailbox& mailbox) {
  return {mailbox.name, mailbox.address};
}

}  // namespace

MailTurn MailTurnOf(const AddressBook& book, std::string_view baseName, std::string_view aus,
                    std::string_view htm) {
  MailTurn turn;
  // The same key names the page on the server and the attached file, so the two names stay in
  // step.
  const std::string key = TurnKeyOf(game.currentYear, game.currentSeason);
  turn.gameName = cp437::ToUtf8(game.gameName);
  turn.turnName =
      cp437::ToUtf8(SeasonNameAt(game.currentSeason)) + " " + std::to_string(game.currentYear);
  turn.subject = turn.gameName + ": Auswertung " + turn.turnName;
  turn.report = ReportLines(aus);
  if (!book.web.empty()) {
    // The slash is added only where it is missing: folders typed as "web" and "web/" both lead to
    // "web/zuege/". The test for an empty text must come first, as back() needs a character.
    turn.turnPageUrl = book.web + (book.web.back() == '/' ? "" : "/") + "zuege/" + key + ".htm";
  }
  turn.attachmentName = cp437::ToUtf8(BaseNameOf(std::string(baseName))) + "-" + key + ".htm";
  turn.attachment = WholePage(htm);
  return turn;
}

std::string PlayerMail(const MailTurn& turn, const AddressBook& book, int p, std::string_view form,
                       std::time_t when) {
  // HasAddress also rejects a number outside the game, so the accesses by p below stay in range.
  if (!HasAddress(book, p) || book.sender.address.empty()) {
    ErrorStop(" Interner Fehler: Die Mail an Spieler " + std::to_string(p) +
              std::string(" hat keinen Absender oder keinen Empfänger."_cp));
  }
  PostMail mail;
  mail.from = MailboxOf(book.sender);
  for (const Mailbox& mailbox : book.recipients.at(static_cast<std::size_t>(p))) {
    mail.to.push_back(MailboxOf(mailbox));
  }
  mail.subject = turn.subject;
  mail.date = static_cast<int64_t>(when);
  mail.idDomain = book.sender.domain;
  mail.plain = MailText(cp437::ToUtf8(PlayerAt(p).pseudonym), turn.gameName, turn.turnName,
                        turn.turnPageUrl, turn.report, form);
  // The page is made from the finished plain text, so both versions say the same; mail.plain must
  // be set first.
  mail.html = MailHtml(turn.subject, mail.plain);
  mail.attachment = turn.attachment;
  mail.attachmentName = turn.attachmentName;
  return PostBuildMail(mail);
}
