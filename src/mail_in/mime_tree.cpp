/*
 * Rebuilds message trees from the post module's walk and passes each on when it is complete.
 * PostReadMail drives a TreeBuilder: Open copies a node beneath the innermost open one, Close
 * steps back up, and closing the root calls the message callback. Every Open therefore needs its
 * Close, or the next message would land inside the unfinished one.
 */
#include "mail_in/mime_tree.h"

#include "post_client/post_module.h"

namespace {

// With size 0 the pointer is not looked at, so it may be null; otherwise the size alone sets the
// end and no terminating zero is needed.
std::string Text(const char* data, std::size_t size) {
  return size == 0 ? std::string() : std::string(data, size);
}

MimeNode::Kind KindOf(int kind) {
  switch (kind) {
    case TORVEL_POST_PLAIN:
      return MimeNode::Kind::kPlain;
    case TORVEL_POST_HTML:
      return MimeNode::Kind::kHtml;
    case TORVEL_POST_ALTERNATIVE:
      return MimeNode::Kind::kAlternative;
    case TORVEL_POST_PARTS:
      return MimeNode::Kind::kParts;
    case TORVEL_POST_MESSAGE:
      return MimeNode::Kind::kMessage;
    case TORVEL_POST_NOT_READ:
      return MimeNode::Kind::kNotRead;
    // A kind not listed here becomes a node without text, which Collect passes over.
    default:
      return MimeNode::Kind::kNothing;
  }
}

MimeNode NodeOf(const torvel_post_node& from) {
  MimeNode node;
  node.kind = KindOf(from.kind);
  switch (node.kind) {
    case MimeNode::Kind::kPlain:
      node.flowed = from.flowed != 0;
      node.delSp = from.del_sp != 0;
      // A plain part needs its text copied as well as its two flags.
      [[fallthrough]];
    case MimeNode::Kind::kHtml:
      node.text = Text(from.text, from.text_size);
      break;
    case MimeNode::Kind::kNotRead:
      node.reason = Text(from.text, from.text_size);
      break;
    case MimeNode::Kind::kMessage:
      node.facts.sender = Text(from.facts.sender, from.facts.sender_size);
      node.facts.subject = Text(from.facts.subject, from.facts.subject_size);
      node.facts.messageId = Text(from.facts.message_id, from.facts.message_id_size);
      node.facts.hasDate = from.facts.has_date != 0;
      // Without a date the field is set to 0, whatever the module left in it.
      node.facts.date = from.facts.has_date != 0 ? from.facts.date : 0;
      break;
    default:
      break;
  }
  return node;
}

// Puts the trees together as the module walks them and hands on each message once it is whole.
class TreeBuilder : public PostTreeVisitor {
 public:
  TreeBuilder(bool mbox, const std::function<void(const MimeNode&, int)>& message,
              const std::function<void()>& skipped)
      : mbox_(mbox), message_(message), skipped_(skipped) {}

  void Open(const torvel_post_node& node) override {
    // With nothing open, this node is the root of a new message.
    if (open_.empty()) {
      root_ = NodeOf(node);
      open_.push_back(&root_);
      return;
    }
    std::vector<MimeNode>& siblings = open_.back()->children;
    siblings.push_back(NodeOf(node));
    open_.push_back(&siblings.back());
  }

  void Close() override {
    if (open_.empty()) return;
    open_.pop_back();
    if (!open_.empty()) return;
    // The tree is moved out and root_ reset before the callback, so the builder is ready for the
    // next message and keeps nothing of this one.
    MimeNode message = std::move(root_);
    root_ = MimeNode();
    // Skipped messages use up places too: read, skipped, read gives the callback places 1 and 3.
    // Outside an mbox the place stays 0.
    message_(message, mbox_ ? ++place_ : 0);
  }

  void Skipped() override {
    ++place_;
    skipped_();
  }

 private:
  bool mbox_;
  // Both callbacks are held by reference and must outlive the builder, which ReadMessages keeps
  // only for its own call.
  const std::function<void(const MimeNode&, int)>& message_;
  const std::function<void()>& skipped_;
  MimeNode root_;
  // The nodes from the root to the one that is open; a node's children grow only while it is
  // the last one open, so that the pointers stay valid.
  std::vector<MimeNode*> open_;
  int place_ = 0;
};

}  // namespace

MessagesRead ReadMessages(std::string_view bytes, bool mbox, int mostMessages,
                          const std::function<void(const MimeNode&, int)>& message,
                          const std::function<void()>& skipped) {
  TreeBuilder builder(mbox, message, skipped);
  const PostMailRead read = PostReadMail(bytes, mbox, mostMessages, builder);
  return {read.messages, read.more};
}
