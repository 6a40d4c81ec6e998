#pragma once
// A parsed message walked once through GMime's objects, its tree handed to the program node by
// node: the leaves with their text decoded to UTF-8 (transfer encoding, charset and line ends
// through GMime's filters); what cannot be read says why.

#include <gmime/gmime.h>

#include "post/post_abi.h"

namespace post {

// Thrown when the program's callback asks to stop; the call's face returns
// TORVEL_POST_STOPPED.
struct Stopped {};

// The program's sink of message trees.
class TreeOut {
 public:
  explicit TreeOut(const torvel_post_tree_sink& sink) : sink_(sink) {}
  void Open(const torvel_post_node& node);
  void Close();
  void Leaf(const torvel_post_node& node) {
    Open(node);
    Close();
  }
  void Skipped();

 private:
  const torvel_post_tree_sink& sink_;
};

// The tree of a message: one MESSAGE node with its body as the one child.
void WalkMessage(GMimeMessage* message, TreeOut& out);

}  // namespace post
