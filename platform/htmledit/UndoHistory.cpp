// The editing component's own undo history.
#include "htmledit/UndoHistory.h"

#include "EditOp.h"
#include "Utf8.h"
#include "htmledit/Document.h"

namespace tellmar::htmledit {

// Groups recorded edits into units and replays them backwards for undo or forwards for redo.
// BeginUnit opens a unit, Record adds edits to it, and the matching outermost EndUnit puts it on
// the undo stack; Step then moves units between the two stacks. Replay drives the same Document
// edits that were recorded, so a flag keeps them from being recorded again. The operations name
// nodes and indices, so they hold only while the tree is in the state they were made for.
struct UndoHistory::Unit {
  UndoKind kind;
  SelectionMark before;
  SelectionMark after;
  std::vector<EditOp> ops;
};

UndoHistory::UndoHistory(Document& document) : document_(document) {}
UndoHistory::~UndoHistory() = default;

void UndoHistory::BeginUnit(UndoKind kind, SelectionMark before) {
  // Nested units join the outermost one; their kind and selection are ignored.
  if (depth_++ > 0) return;
  // Typing continues the last unit only if the selection has not moved since it closed. The
  // reopened unit keeps its first `before`, so one undo takes back the whole run.
  if (kind == UndoKind::Typing && typingOpen_ && !undo_.empty() && undo_.back()->kind == UndoKind::Typing &&
      undo_.back()->after == before) {
    open_ = std::move(undo_.back());
    undo_.pop_back();
    return;
  }
  open_ = std::make_unique<Unit>(Unit{kind, before, before, {}});
}

void UndoHistory::EndUnit(SelectionMark after) {
  if (depth_ == 0 || --depth_ > 0) return;
  if (!open_) return;  // cleared while open
  open_->after = after;
  // A unit without edits leaves no undo step and keeps the redo stack intact.
  if (open_->ops.empty()) {
    open_.reset();
    return;
  }
  typingOpen_ = open_->kind == UndoKind::Typing;
  undo_.push_back(std::move(open_));
  // The undone edits assume the tree as it was before this unit, so they can no longer be
  // replayed.
  redo_.clear();
  // The oldest units go first: with a limit of 3 and 4 units, the one at the front is erased.
  if (undo_.size() > limit_) undo_.erase(undo_.begin(), undo_.begin() + static_cast<long>(undo_.size() - limit_));
}

void UndoHistory::Record(EditOp op) {
  if (replaying_) return;
  // After a Clear inside a unit, depth_ is still above 0 but open_ is null, so further edits clear
  // again instead of recording half a unit.
  if (depth_ > 0 && open_) {
    open_->ops.push_back(std::move(op));
    return;
  }
  Clear();
}

void UndoHistory::Clear() {
  undo_.clear();
  redo_.clear();
  open_.reset();
  typingOpen_ = false;
}

void UndoHistory::SetLimit(std::size_t steps) {
  limit_ = steps;
  if (undo_.size() > limit_) undo_.erase(undo_.begin(), undo_.begin() + static_cast<long>(undo_.size() - limit_));
}

std::optional<SelectionMark> UndoHistory::Undo() { return Step(undo_, redo_, true); }
std::optional<SelectionMark> UndoHistory::Redo() { return Step(redo_, undo_, false); }

// Replays the last unit of `from` and moves it over to `to`.
std::optional<SelectionMark> UndoHistory::Step(std::vector<std::unique_ptr<Unit>>& from,
                                               std::vector<std::unique_ptr<Unit>>& to, bool backwards) {
  // Replaying inside an open unit would change the tree under the edits already recorded in it.
  if (from.empty() || depth_ > 0) return std::nullopt;
  std::unique_ptr<Unit> unit = std::move(from.back());
  from.pop_back();
  Replay(*unit, backwards);
  const SelectionMark mark = backwards ? unit->before : unit->after;
  to.push_back(std::move(unit));
  // Typing after an undo or redo starts a unit of its own.
  typingOpen_ = false;
  return mark;
}

void UndoHistory::Replay(Unit& unit, bool backwards) {
  Document& doc = document_;
  replaying_ = true;
  const auto apply = [&](const EditOp& op, bool forward) {
    using K = EditOp::Kind;
    K kind = op.kind;
    if (!forward) {
      switch (kind) {  // each edit undone by its counterpart
        case K::InsertChars: kind = K::RemoveChars; break;
        case K::RemoveChars: kind = K::InsertChars; break;
        case K::InsertNode: kind = K::RemoveNode; break;
        case K::RemoveNode: kind = K::InsertNode; break;
        case K::SplitText: kind = K::MergeTexts; break;
        case K::MergeTexts: kind = K::SplitText; break;
        case K::Wrap: kind = K::Unwrap; break;
        case K::Unwrap: kind = K::Wrap; break;
        case K::SplitElement: kind = K::JoinElements; break;
        case K::JoinElements: kind = K::SplitElement; break;
        // This kind is its own counterpart; the direction picks the old or the new value below.
        case K::SetAttribute: break;
      }
    }
    switch (kind) {
      case K::InsertChars: doc.InsertChars(*op.text, op.index, op.chars); break;
      // RemoveChars takes a number of characters, not bytes: "é" is two bytes but counts as 1.
      case K::RemoveChars: doc.RemoveChars(*op.text, op.index, utf8::Count(op.chars)); break;
      case K::InsertNode: doc.InsertNode(*op.parent, op.index, op.node); break;
      case K::RemoveNode: doc.RemoveNode(*op.parent, op.index); break;
      // Passing the stored tail brings back the same node object, so other recorded edits that
      // point to it still apply.
      case K::SplitText: doc.SplitText(*op.text, op.index, op.tail); break;
      case K::MergeTexts: doc.MergeTexts(*op.text->Parent(), op.text->IndexInParent()); break;
      case K::Wrap:
        doc.Wrap(*op.parent, op.index, op.index + op.count, std::static_pointer_cast<Element>(op.node));
        break;
      case K::Unwrap: doc.Unwrap(*op.node->AsElement()); break;
      case K::SplitElement: doc.SplitElement(*op.parent, op.index, std::static_pointer_cast<Element>(op.node)); break;
      case K::JoinElements: doc.JoinElements(*op.parent); break;
      case K::SetAttribute: doc.SetAttributeValue(*op.parent, op.chars, forward ? op.after : op.before); break;
    }
  };
  if (backwards) {
    // Later edits may depend on earlier ones, so undo must run from the last to the first.
    for (auto it = unit.ops.rbegin(); it != unit.ops.rend(); ++it) apply(*it, false);
  } else {
    for (const EditOp& op : unit.ops) apply(op, true);
  }
  replaying_ = false;
}

}  // namespace tellmar::htmledit
