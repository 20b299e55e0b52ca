// Which cards of the design view's document were changed since the page text last matched it.
#pragma once

#include <set>
#include <vector>

#include "htmledit/Document.h"

/// An element of the design document that shows one of the deck's cards.
bool IsDesignCard(const tellmar::htmledit::Node& node);

/// Watches the design view's document. After a load the document stands for
/// the page text card by card; from then on it notes the cards (children of
/// the body) that edits touch, and whether cards were added, removed or moved
/// among the body's children. A change inside any other child of the body,
/// or a watch that began after the load, makes the whole document count as
/// changed until the next load or `MarkInStep`.
class CDesignCardTracker final : public tellmar::htmledit::IDocumentObserver {
 public:
  CDesignCardTracker() = default;
  ~CDesignCardTracker();
  CDesignCardTracker(const CDesignCardTracker&) = delete;
  CDesignCardTracker& operator=(const CDesignCardTracker&) = delete;

  /// Starts watching `doc` (once; a different document starts over, out of step).
  void Watch(tellmar::htmledit::Document& doc);
  /// The page text was made from the document as it stands now.
  void MarkInStep();
  /// Forget the cards touched and count the document as changed as a whole.
  void MarkOutOfStep();
  /// While muted, changes are not noted (the read-back's own marker nodes,
  /// the view's own replacement of cards).
  void SetMuted(bool muted) { muted_ = muted; }

  bool IsWholeChanged() const { return whole_ || doc_ == nullptr; }
  /// True when `card` (a child of the body) was touched. Compares addresses only.
  bool IsCardChanged(const tellmar::htmledit::Element& card) const { return cards_.contains(&card); }
  /// True when some card was touched.
  bool IsAnyCardChanged() const { return !cards_.empty(); }
  /// True when the body gained, lost or regrouped children since the document stood for the text.
  bool IsStructureChanged() const { return structure_; }
  /// The text node whose characters are all that changed since the document
  /// stood for the page text (typing or deleting inside it); null when
  /// nothing changed or anything else did.
  const tellmar::htmledit::Node* OnlyTextChanged() const {
    return whole_ || structure_ || otherChange_ ? nullptr : textOnly_;
  }
  /// The body's children when the document last stood for the page text,
  /// held so that no other node can take one's address.
  const std::vector<tellmar::htmledit::NodePtr>& InStepChildren() const { return inStep_; }

  void OnDocumentChanged(const tellmar::htmledit::DocumentChange& change) override;

 private:
  // A change inside a card: the characters of one text node, or anything else.
  void NoteCardChange(const tellmar::htmledit::DocumentChange& change);

  tellmar::htmledit::Document* doc_ = nullptr;
  std::set<const tellmar::htmledit::Node*> cards_;
  std::vector<tellmar::htmledit::NodePtr> inStep_;
  bool whole_ = true;
  bool structure_ = false;
  bool muted_ = false;
  // The one text node every change so far went into, unless otherChange_.
  const tellmar::htmledit::Node* textOnly_ = nullptr;
  bool otherChange_ = false;
};
