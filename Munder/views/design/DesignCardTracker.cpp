// Which cards of the design view's document were changed since the page text last matched it.
#include "views/design/DesignCardTracker.h"

#include <algorithm>
#include <string_view>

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
  textOnly_ = nullptr;
  otherChange_ = false;
  if (doc_ == nullptr) return;
  if (const tellmar::htmledit::ElementPtr body = doc_->Body()) inStep_ = body->Children();
}

void CDesignCardTracker::MarkOutOfStep() {
  whole_ = true;
  structure_ = false;
  cards_.clear();
  inStep_.clear();
  textOnly_ = nullptr;
  otherChange_ = false;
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
        NoteCardChange(change);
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

void CDesignCardTracker::NoteCardChange(const DocumentChange& change) {
  if (change.kind == DocumentChange::Kind::Text && !otherChange_ &&
      (textOnly_ == nullptr || textOnly_ == change.node)) {
    textOnly_ = change.node;
  } else {
    otherChange_ = true;
  }
}

bool IsDesignCard(const tellmar::htmledit::Node& node) {
  const Element* element = node.AsElement();
  if (element == nullptr) return false;
  // Read in place, not copied: a commit on a long page asks it of every card.
  constexpr std::string_view kName = "data-wml";
  const auto sameName = [kName](std::string_view name) {
    return name.size() == kName.size() && std::equal(name.begin(), name.end(), kName.begin(), [](char a, char b) {
             return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
  };
  for (const auto& attribute : element->Attributes()) {
    if (sameName(attribute.name)) return attribute.value == "card";
  }
  return false;
}
