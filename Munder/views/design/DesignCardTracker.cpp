// Which cards of the design view's document were changed since the page text last matched it.
#include "views/design/DesignCardTracker.h"

using tellmar::htmledit::DocumentChange;
using tellmar::htmledit::Element;
using tellmar::htmledit::Node;

CDesignCardTracker::~CDesignCardTracker() {
  if (doc_ != nullptr) doc_->RemoveObserver(this);
}

void CDesignCardTracker::Watch(tellmar::htmledit::Document& doc) {
  if (doc_ == &doc) return;
  if (doc_ != nullptr) doc_->RemoveObserver(this);
  doc_ = &doc;
  doc_->AddObserver(this);
  MarkOutOfStep();
}

void CDesignCardTracker::MarkInStep() {
  whole_ = doc_ == nullptr;
  structure_ = false;
  cards_.clear();
  inStep_.clear();
  if (doc_ == nullptr) return;
  if (const tellmar::htmledit::ElementPtr body = doc_->Body()) inStep_ = body->Children();
}

void CDesignCardTracker::MarkOutOfStep() {
  whole_ = true;
  structure_ = false;
  cards_.clear();
  inStep_.clear();
}

void CDesignCardTracker::OnDocumentChanged(const DocumentChange& change) {
  switch (change.kind) {
    case DocumentChange::Kind::Reset: MarkInStep(); return;  // a load: the document is the page's again
    case DocumentChange::Kind::Destroyed:
      doc_ = nullptr;
      MarkOutOfStep();
      return;
    default: break;
  }
  if (muted_ || whole_ || change.node == nullptr) return;
  const auto* element = dynamic_cast<const Element*>(change.node);
  if (element != nullptr && element->LocalName() == "body") {
    // The body's own attributes are the view's look; its children are the
    // deck, whose order the read-back compares with the text's.
    if (change.kind == DocumentChange::Kind::Children) structure_ = true;
    return;
  }
  const Node* top = change.node;
  for (const Element* parent = top->Parent(); parent != nullptr; parent = parent->Parent()) {
    if (parent->LocalName() == "body") {
      if (!IsDesignCard(*top)) {
        MarkOutOfStep();
      } else {
        cards_.insert(top);
      }
      return;
    }
    top = parent;
  }
  // Outside the body, the head's style and base are the view's own; a new
  // top of the document replaces everything.
  if (change.kind == DocumentChange::Kind::Children && element != nullptr &&
      (element->IsRoot() || element->LocalName() == "html")) {
    MarkOutOfStep();
  }
}

bool IsDesignCard(const tellmar::htmledit::Node& node) {
  const auto* element = dynamic_cast<const tellmar::htmledit::Element*>(&node);
  return element != nullptr && element->GetAttribute("data-wml").value_or("") == "card";
}
