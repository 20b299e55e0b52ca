// The commit of text typed into one text node of the design view: the page text changed in place, without a read-back.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "htmledit/Node.h"

namespace tellmar::htmledit {
class MarkupPointer;
}  // namespace tellmar::htmledit

/// Typing, the commonest edit, changes the characters of one text node. When
/// the page text holds that node's characters as they are, byte for byte,
/// between two tags, with the caret marker among them, the next commit can
/// write the new characters there itself, as a read-back of the card would:
/// the characters that stayed keep their bytes, the new ones are written
/// as the read-back writes them. Only stretches whose read-back is certain
/// are taken: plain characters, and blanks that fold to nothing else.
class CTypedText {
 public:
  /// After a commit of `page` (its text with markers): holds the text node
  /// the caret `caret` stands in, when the page holds its characters as they
  /// are around its caret marker; else holds nothing.
  void Anchor(const std::string& page, const tellmar::htmledit::MarkupPointer& caret);
  void Forget();

  /// The page text for a commit after nothing changed in the design but the
  /// characters of `changed`, the caret being `caret`: the held text node's
  /// run in `page` written with its new characters and the caret marker at
  /// the caret. Nothing when `page` is not the text held, `changed` is not
  /// the node held, or the new characters are not certain to read back so.
  std::optional<std::string> Commit(const std::string& page, const tellmar::htmledit::Node* changed,
                                    const tellmar::htmledit::MarkupPointer& caret) const;

 private:
  // The page text of the last commit, the node held and its characters then.
  std::string page_;
  std::shared_ptr<const tellmar::htmledit::Node> node_;
  std::string data_;
  // Where the node's run begins and ends in page_ (the caret marker inside it).
  std::size_t runBegin_ = 0;
  std::size_t runEnd_ = 0;
};
