// The HTML view's utilities: the editor seam over the component, command values, ranges, pointers and elements.
#include "views/ZorvekHtmlView.h"

#include "htmledit/HtmlEditor.h"
#include "model/page/Markers.h"

namespace {

using tellmar::htmledit::CommandValue;
using tellmar::htmledit::ContextType;
using tellmar::htmledit::Element;
using tellmar::htmledit::ElementPtr;
using tellmar::htmledit::MarkupPointer;
using tellmar::htmledit::SelectionType;
using tellmar::htmledit::TextRange;

// The walk in ExtractMarkerSpans stops at these elements. A null element is no boundary, so a
// context without an element can be passed straight in. Names are compared exactly, in lower case.
bool IsBlockBoundary(const Element* element) {
  if (element == nullptr) return false;
  const std::string& name = element->LocalName();
  return name == "p" || name == "div" || name == "br";
}

// Only the node directly beside the element counts. Text or a comment in between gives null, even
// when another element follows it.
ElementPtr SiblingElement(const Element* element, bool next) {
  if (element == nullptr) return nullptr;
  const tellmar::htmledit::NodePtr node = next ? element->NextSibling() : element->PreviousSibling();
  if (!node || !node->IsElement()) return nullptr;
  return std::static_pointer_cast<Element>(node);
}

}  // namespace

// -- The editor seam ------------------------------------------------------------------

bool CZorvekHtmlView::ExecEditCommand(std::string_view name) {
  return editor_ != nullptr && editor_->ExecCommand(name).ok();
}

// A missing editor, a failed query and a value that is off all read as false here.
bool CZorvekHtmlView::IsCommandOn(std::string_view name) { return QueryCommandValueFlag(name) != FALSE; }

// No value means there is no editor to ask, which callers can tell from an empty selection. This
// goes by the selection's type name, while HasSelection compares its two ends.
std::optional<bool> CZorvekHtmlView::HasSelectedContent() {
  if (editor_ == nullptr) return std::nullopt;
  return editor_->GetSelection().TypeName() != "None";
}

// The span holds plain numbers taken from a temporary range, so it does not follow later edits.
std::optional<EditSpan> CZorvekHtmlView::GetSelectionSpan() {
  std::optional<TextRange> range;
  if (!GetSelectionRange(range)) return std::nullopt;
  return EditSpan{range->Start().Position(), range->End().Position()};
}

std::optional<EditSpan> CZorvekHtmlView::GetEditableSpan() {
  std::optional<TextRange> range;
  // CreateBodyRange hands back a range collapsed to one end, so it must be expanded before its
  // ends mean anything.
  if (!CreateBodyRange(range) || !range->Expand("textedit")) return std::nullopt;
  return EditSpan{range->Start().Position(), range->End().Position()};
}

std::optional<EditSpan> CZorvekHtmlView::FindTextFrom(std::string_view text, long from, unsigned flags) {
  const std::optional<EditSpan> whole = GetEditableSpan();
  // A span exists only when there is an editor, which is why editor_ is used below without a test
  // of its own.
  if (!whole) return std::nullopt;
  // A start before the editable text is moved up to it: with a span of 5 to 40, a `from` of 0
  // searches from 5, and a `from` of 30 stays at 30.
  TextRange range(editor_->GetDocument(), std::max(from, whole->start), nullptr);
  unsigned findFlags = 0;
  if (flags & kEditFindWholeWord) findFlags |= tellmar::htmledit::kFindWholeWord;
  if (flags & kEditFindMatchCase) findFlags |= tellmar::htmledit::kFindMatchCase;
  // The distance runs from the range's actual start to the end of the span: 35 when starting at 5
  // in a span of 5 to 40, 10 when starting at 30.
  if (!range.FindText(text, whole->end - range.Start().Position(), findFlags)) return std::nullopt;
  // A match that begins inside the editable text but runs past its end is not reported.
  if (range.End().Position() > whole->end) return std::nullopt;
  return EditSpan{range.Start().Position(), range.End().Position()};
}

// Returns where the range ends once the text is in. A caller replacing repeatedly goes on from
// there, as positions taken behind the span earlier may have shifted.
std::optional<long> CZorvekHtmlView::ReplaceSpan(const EditSpan& span, std::string_view text) {
  if (editor_ == nullptr) return std::nullopt;
  tellmar::htmledit::Document& doc = editor_->GetDocument();
  TextRange range(doc, span.start, nullptr);
  MarkupPointer start(doc), end(doc);
  start.MoveToPosition(doc, span.start);
  end.MoveToPosition(doc, span.end);
  if (!range.MoveToPointers(start, end).ok() || !range.PutText(text).ok()) return std::nullopt;
  return range.End().Position();
}

bool CZorvekHtmlView::SelectSpan(const EditSpan& span) {
  if (editor_ == nullptr) return false;
  editor_->GetSelection().SetRange(span.start, span.end);
  editor_->GetCaret().Show(true);
  return true;
}

// -- Command values and events ------------------------------------------------------------

BOOL CZorvekHtmlView::QueryCommandValue(std::string_view name, CommandValue* value) {
  if (editor_ == nullptr) return FALSE;
  auto result = editor_->QueryCommandValue(name);
  if (!result.ok()) return FALSE;
  // A null `value` asks only whether the query succeeds. On failure the caller's value keeps what
  // it held.
  if (value != nullptr) *value = *result;
  return TRUE;
}

BOOL CZorvekHtmlView::QueryCommandValueFlag(std::string_view name) {
  CommandValue value;
  return QueryCommandValue(name, &value) && IsCommandValueOn(value) ? TRUE : FALSE;
}

// A number is on when it is not zero, so 2 is on and 0 is off. A value of any other kind counts as
// off.
bool CZorvekHtmlView::IsCommandValueOn(const CommandValue& value) {
  if (const auto* flag = std::get_if<bool>(&value)) return *flag;
  if (const auto* number = std::get_if<std::int32_t>(&value)) return *number != 0;
  return false;
}

BOOL CZorvekHtmlView::IsCommandLatched(std::uint32_t commandId) {
  return editor_ != nullptr && editor_->QueryStatus(commandId).latched ? TRUE : FALSE;
}

void CZorvekHtmlView::CancelEvent() {
  if (EventObject* event = GetEvent()) event->returnValue = false;
}

// -- Ranges, pointers and elements ----------------------------------------------------------

BOOL CZorvekHtmlView::GetSelectionRange(std::optional<TextRange>& range) {
  if (editor_ == nullptr) return FALSE;
  range = editor_->GetSelection().CreateRange();
  return range.has_value() ? TRUE : FALSE;
}

BOOL CZorvekHtmlView::CreateBodyRange(std::optional<TextRange>& range) {
  if (editor_ == nullptr || !editor_->GetDocument().Body()) return FALSE;
  range = editor_->CreateBodyRange();
  // Callers get an empty range and must give it its extent: GetEditableSpan expands it,
  // SelectBetweenPointers moves it to its pointers.
  range->Collapse(true);
  return TRUE;
}

BOOL CZorvekHtmlView::GetBaseElement(ElementPtr& element) {
  // Only the head holds it: the body of a large page is not walked.
  const ElementPtr head = editor_ != nullptr ? editor_->GetDocument().Head() : nullptr;
  if (!head) return FALSE;
  // Direct children only, and the first match wins. Without one, `element` is left as the caller
  // passed it.
  for (const tellmar::htmledit::NodePtr& child : head->Children()) {
    if (child->IsElement() && std::static_pointer_cast<Element>(child)->LocalName() == "base") {
      element = std::static_pointer_cast<Element>(child);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CZorvekHtmlView::HasSelection() {
  if (editor_ == nullptr) return FALSE;
  MarkupPointer start(editor_->GetDocument()), end(editor_->GetDocument());
  // A bare caret has both ends in one place and so is no selection. The pointers are compared only
  // once they have been set.
  return GetSelectionPointers(start, end) && !start.IsEqualTo(end) ? TRUE : FALSE;
}

BOOL CZorvekHtmlView::GetSelectionPointers(MarkupPointer& start, MarkupPointer& end) {
  // Old places are dropped before the editor is tested, so a caller without an editor is not left
  // with stale pointers.
  start.Unposition();
  end.Unposition();
  if (editor_ == nullptr) return FALSE;
  return editor_->GetSelection().GetPointers(start, end) ? TRUE : FALSE;
}

// A caret marker takes precedence, and start and end markers are looked for only without one.
// Markers found are removed from the document. A pointer whose marker is missing is not touched,
// so pass both unpositioned, or an old place passes for a found marker.
BOOL CZorvekHtmlView::ExtractMarkerSpans(MarkupPointer& start, MarkupPointer& end, BOOL* probe) {
  if (editor_ == nullptr) return FALSE;
  tellmar::htmledit::Document& doc = editor_->GetDocument();
  tellmar::htmledit::MarkupServices& markup = editor_->Markup();
  if (const ElementPtr caret = doc.FirstNamed(kCaretMarker.name)) {
    // The pointer is set from the marker element, so this has to come before the element is
    // removed.
    start.MoveAdjacentToElement(*caret, tellmar::htmledit::Adjacency::AfterEnd);
    (void)markup.RemoveElement(*caret);
    end.MoveToPointer(start);
    // `probe` works both ways: TRUE on entry asks for the look ahead, and on return it tells
    // whether text, an element without scope or a block boundary follows the caret.
    if (probe != nullptr && *probe) {
      *probe = FALSE;
      // What follows the caret, over element boundaries that show nothing.
      for (;;) {
        const tellmar::htmledit::PointerContext next = end.PeekRight();
        // Nothing more to the right: the probe stays FALSE.
        if (next.type == ContextType::None) break;
        if (next.type == ContextType::Text || next.type == ContextType::NoScope ||
            IsBlockBoundary(next.element().get())) {
          *probe = TRUE;
          break;
        }
        // This moves `end` itself while `start` stays. With the caret before a closing b tag and
        // then text, `end` steps over the tag and stops before the text, so the two pointers may
        // differ on return.
        end.Right(true);
      }
    }
  } else {
    // The look ahead belongs to a caret; with a start and end pair the answer is FALSE whatever
    // was asked.
    if (probe != nullptr) *probe = FALSE;
    if (const ElementPtr first = doc.FirstNamed(kStartMarker.name)) {
      start.MoveAdjacentToElement(*first, tellmar::htmledit::Adjacency::BeforeBegin);
      (void)markup.RemoveElement(*first);
    }
    if (const ElementPtr last = doc.FirstNamed(kEndMarker.name)) {
      end.MoveAdjacentToElement(*last, tellmar::htmledit::Adjacency::BeforeBegin);
      (void)markup.RemoveElement(*last);
    }
  }
  return start.IsPositioned() && end.IsPositioned() ? TRUE : FALSE;
}

BOOL CZorvekHtmlView::MoveCaretToPointer(const MarkupPointer& pointer, tellmar::htmledit::CaretDirection direction) {
  if (editor_ == nullptr) return FALSE;
  tellmar::htmledit::Caret& caret = editor_->GetCaret();
  if (!caret.MoveCaretToPointer(pointer, true, direction)) return FALSE;
  caret.Show(true);
  // The same pointer for both ends makes an empty selection, so selection and caret agree.
  SelectBetweenPointers(pointer, pointer);
  // A placeholder the design rules put in to hold the caret goes once the caret stands there.
  const tellmar::htmledit::PointerContext next = pointer.PeekRight();
  // Only an element that opens directly at the pointer is considered.
  if (next.type == ContextType::EnterScope) {
    if (const ElementPtr element = next.element(); element && element->Id() == "temp") {
      (void)editor_->Markup().RemoveElement(*element);
    }
  }
  return TRUE;
}

// Without a body, or when the range cannot take the pointers, nothing is selected and the caller
// is not told.
void CZorvekHtmlView::SelectBetweenPointers(const MarkupPointer& start, const MarkupPointer& end) {
  std::optional<TextRange> range;
  if (!CreateBodyRange(range)) return;
  if (range->MoveToPointers(start, end).ok()) (void)range->Select();
}

BOOL CZorvekHtmlView::IsPointerPositioned(const MarkupPointer* pointer) {
  return pointer != nullptr && pointer->IsPositioned() ? TRUE : FALSE;
}

// Two null pointers are not equal.
BOOL CZorvekHtmlView::ArePointersEqual(const MarkupPointer* a, const MarkupPointer* b) {
  return a != nullptr && b != nullptr && a->IsEqualTo(*b) ? TRUE : FALSE;
}

// `value` is written only when the attribute exists, so a default set beforehand survives. An
// attribute that is present but empty gives TRUE.
BOOL CZorvekHtmlView::GetAttributeText(const Element* element, std::string_view name, std::string& value) {
  if (element == nullptr) return FALSE;
  const std::optional<std::string> found = element->GetAttribute(name);
  if (!found) return FALSE;
  value = *found;
  return TRUE;
}

BOOL CZorvekHtmlView::HasClassName(const Element* element, std::string_view name) {
  // The whole class text must match: an element of class "a b" does not have the class "a" here.
  return element != nullptr && element->ClassName() == name ? TRUE : FALSE;
}

BOOL CZorvekHtmlView::IsOutsideBodyClientArea(const EventObject* event) {
  if (event == nullptr || window_ == nullptr) return FALSE;
  // The page scrolls in the window's client area; the window's scroll bars
  // lie outside it, so the client area is what the body shows.
  int width = 0, height = 0;
  window_->GetClientAreaSize(width, height);
  // Width and height are the first positions outside: in an area 800 wide, 799 is inside and 800
  // is not.
  return event->clientX < 0 || event->clientY < 0 || event->clientX >= width || event->clientY >= height ? TRUE : FALSE;
}

BOOL CZorvekHtmlView::GetPreviousSiblingElement(const Element* element, ElementPtr& previous) {
  // Unlike GetAttributeText, this overwrites the result on failure too, with null.
  previous = SiblingElement(element, false);
  return previous ? TRUE : FALSE;
}

BOOL CZorvekHtmlView::GetNextSiblingElement(const Element* element, ElementPtr& next) {
  next = SiblingElement(element, true);
  return next ? TRUE : FALSE;
}

BOOL CZorvekHtmlView::GetSiblingElements(const Element* element, ElementPtr& previous, ElementPtr& next) {
  // Both lookups run before the results are joined, so `next` is set even when there is no
  // previous element. Joined in one && expression, the second could be skipped.
  const BOOL hasPrevious = GetPreviousSiblingElement(element, previous);
  const BOOL hasNext = GetNextSiblingElement(element, next);
  return hasPrevious && hasNext ? TRUE : FALSE;
}
