// Which cards of the design view's document were changed since the page text last matched it.
#pragma once

#include <set>

#include "htmledit/Document.h"

/// An element of the design document that shows one of the deck's cards.
bool IsDesignCard(const tellmar::htmledit::Node& node);

/// Watches the design view's document. After a load the document stands for
/// the page text card by card; from then on it notes the cards (children of
/// the body) that edits touch. Any other change of the body's content, or a
/// watch that began after the load, makes the whole document count as changed
/// until the next load or `MarkInStep`.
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
  void MarkOutOfStep() { whole_ = true; cards_.clear(); }
  /// While muted, changes are not noted (the read-back's own marker nodes).
  void SetMuted(bool muted) { muted_ = muted; }

  bool IsWholeChanged() const { return whole_ || doc_ == nullptr; }
  /// True when `card` (a child of the body) was touched. Compares addresses only.
  bool IsCardChanged(const tellmar::htmledit::Element& card) const { return cards_.contains(&card); }

  void OnDocumentChanged(const tellmar::htmledit::DocumentChange& change) override;

 private:
  tellmar::htmledit::Document* doc_ = nullptr;
  std::set<const tellmar::htmledit::Node*> cards_;
  bool whole_ = true;
  bool muted_ = false;
};
