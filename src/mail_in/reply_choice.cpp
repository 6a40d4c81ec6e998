/*
 * Decides which reply counts for each player. ChooseReplies sorts the counting form of every
 * message into filled and empty lists by owner, dropping copies and reporting forms without an
 * owner. Decide then brings a player's filled forms into order and takes or refuses the latest
 * one. An empty form matters only when there is no filled one.
 */
#include <algorithm>

#include "forms/short_text.h"
#include "mail_in/replies.h"

namespace {

constexpr std::size_t kShownKennung = 40;

// Points into the files given to ChooseReplies and owns nothing; results are copied out through At
// before that call ends.
struct Candidate {
  const ReplyMessage* message = nullptr;
  const FoundForm* form = nullptr;
};

FormAt At(const Candidate& candidate) {
  return {candidate.message->source, candidate.form->firstLine};
}

// A copy of one message saved twice (the same Message-ID and the same form) is one reply.
bool IsCopy(const Candidate& a, const Candidate& b) {
  const std::string& id = a.message->source.facts.messageId;
  // A missing Message-ID proves nothing, so such messages are kept as separate replies. Comparing
  // the orders as well keeps two different forms under one ID apart.
  return !id.empty() && id == b.message->source.facts.messageId &&
         a.form->orders == b.form->orders && a.form->problems.size() == b.form->problems.size();
}

// Sorts the candidates from the earliest to the latest; false when they cannot all be ordered
// by one rule: their Dates, the modification times of their files, or their places in one mbox.
bool Ordered(std::vector<Candidate>& candidates) {
  const auto all = [&](auto test) {
    return std::all_of(candidates.begin(), candidates.end(), test);
  };
  const auto& first = candidates.front().message->source;
  std::vector<int64_t> keys;
  if (all([](const Candidate& c) { return c.message->source.facts.hasDate; })) {
    for (const Candidate& c : candidates) keys.push_back(c.message->source.facts.date);
  } else if (!all([](const Candidate& c) { return !c.message->source.facts.hasDate; })) {
    return false;
  } else if (all([&](const Candidate& c) {
               return c.message->source.inMbox && c.message->source.file == first.file;
             })) {
    for (const Candidate& c : candidates) keys.push_back(c.message->source.place);
  } else {
    // Without dates and outside a common mbox only the file times are left. Two messages from one
    // file share that time, so they cannot be told apart.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      for (std::size_t j = i + 1; j < candidates.size(); ++j) {
        if (candidates[i].message->source.file == candidates[j].message->source.file) return false;
      }
      keys.push_back(candidates[i].message->source.fileTime);
    }
  }
  // Sorts indexes rather than the candidates, so these stay in the order found when the result is
  // false. Keys 30, 10, 20 give the order 1, 2, 0.
  std::vector<std::size_t> order(candidates.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  for (std::size_t i = 1; i < order.size(); ++i) {
    // Equal keys stand side by side after sorting; a tie leaves open which reply is later, so the
    // whole order fails.
    if (keys[order[i]] == keys[order[i - 1]]) return false;
  }
  std::vector<Candidate> sorted;
  sorted.reserve(order.size());
  for (const std::size_t i : order) sorted.push_back(candidates[i]);
  candidates = std::move(sorted);
  return true;
}

void Decide(PlayerReply& reply, std::vector<Candidate>& filled,
            const std::vector<Candidate>& empty) {
  // With neither a filled nor an empty form the reply keeps the kind it came with.
  if (filled.empty()) {
    if (!empty.empty()) {
      reply.kind = ReplyKind::kEmptyForm;
      reply.form = At(empty.front());
    }
    return;
  }
  // No form is picked by guesswork: the orders stay unset and all the forms are named, the first
  // in form and the rest in others.
  if (!Ordered(filled)) {
    reply.kind = ReplyKind::kRefused;
    reply.unordered = true;
    reply.form = At(filled.front());
    for (std::size_t i = 1; i < filled.size(); ++i) reply.others.push_back(At(filled[i]));
    reply.problems.push_back({0,
                              {},
                              "Zwei oder mehr ausgefüllte Formulare, deren Reihenfolge sich "
                              "nicht bestimmen lässt: keines gilt."});
    return;
  }
  // The latest form decides even when it has problems; an earlier one without problems does not
  // step in for it.
  const Candidate& latest = filled.back();
  reply.form = At(latest);
  for (std::size_t i = 0; i + 1 < filled.size(); ++i) reply.others.push_back(At(filled[i]));
  if (latest.form->problems.empty()) {
    reply.kind = ReplyKind::kTaken;
    reply.orders = latest.form->orders;
  } else {
    reply.kind = ReplyKind::kRefused;
    reply.problems = latest.form->problems;
  }
}

}  // namespace

void ChooseReplies(const std::vector<ReplyFile>& files, RepliesResult& result) {
  std::array<std::vector<Candidate>, kMaxPlayers + 1> filled;
  std::array<std::vector<Candidate>, kMaxPlayers + 1> empty;
  for (const ReplyFile& file : files) {
    for (const ReplyMessage& message : file.messages) {
      // A negative index means the message has no counting form.
      if (message.counting < 0) continue;
      const FoundForm& form = message.forms[static_cast<std::size_t>(message.counting)];
      if (form.owner.kind == KennungOwner::Kind::kNobody) {
        std::string reason = form.filled ? "ein ausgefülltes Formular " : "ein leeres Formular ";
        reason += form.kennung.empty()
                      ? "ohne Kennung: es gehört keinem Spieler"
                      : "mit der Kennung \"" + ShortenedText(form.kennung, kShownKennung) +
                            "\", die zu keinem Spieler dieser Partie gehört";
        result.notRead.push_back({message.source, reason});
        continue;
      }
      const auto p = static_cast<std::size_t>(form.owner.player);
      std::vector<Candidate>& list = form.filled ? filled[p] : empty[p];
      const Candidate candidate{&message, &form};
      // Copies are looked for only in the same player's list of the same sort, so a filled form is
      // never dropped in favour of an empty one.
      const bool copy = std::any_of(list.begin(), list.end(),
                                    [&](const Candidate& c) { return IsCopy(c, candidate); });
      if (!copy) list.push_back(candidate);
    }
  }
  for (int p = 1; p <= game.numPlayers && p <= kMaxPlayers; ++p) {
    const auto i = static_cast<std::size_t>(p);
    Decide(result.players[i], filled[i], empty[i]);
  }
}
