// A laid-out card: lines, access keys that never outlive their tasks, bitmaps cleared whole.
#include "simcommon/CardCanvas.h"

#include <algorithm>
#include <new>

namespace {

// Holds one laid-out card: its elements, soft keys, event bindings and the layout, composed and
// highlight bitmaps. Access key slots are plain pointers that own nothing, so removing an element
// or replacing its task clears the matching slots first. The layout bitmap grows on demand, while
// the other two are replaced whole at a requested size. Page widths and row counts are clamped,
// and lookups outside their range give null.
int PageWidthWithin(int width) { return std::clamp(width, 0, CCardCanvas::kMaxPageWidth); }

int RowsWithin(int rows) { return std::clamp(rows, 0, CCardCanvas::kBitmapRows); }

}  // namespace

// MeasuredOnly gives no bitmap any rows, Drawn gives them to all three, and any other value to the
// layout alone. The bitmaps read pageWidth_ and drawn_, so the class must declare those two first.
CCardCanvas::CCardCanvas(int pageWidth, int clearHeight, int rows, Pixels pixels)
    : pageWidth_(PageWidthWithin(pageWidth)),
      clearHeight_(clearHeight == 0 ? kDefaultClearHeight : clearHeight),
      drawn_(pixels != Pixels::MeasuredOnly),
      layout_(pageWidth_, drawn_ ? RowsWithin(rows) : 0),
      composed_(pageWidth_, pixels == Pixels::Drawn ? RowsWithin(rows) : 0),
      highlight_(pageWidth_, pixels == Pixels::Drawn ? RowsWithin(rows) : 0) {}

CCardCanvas::~CCardCanvas() {
  // Lines first, so that no access key is left naming a deleted task.
  accessKeys_.fill(nullptr);
  elements_.clear();
  softKeys_.clear();
}

CCardElement* CCardCanvas::GetNextElement() {
  // The cursor moves even when the allocation fails; elementCount_ counts stored elements only.
  ++elementCursor_;
  try {
    elements_.push_back(std::make_unique<CCardElement>(highlightBase_));
  } catch (const std::bad_alloc&) {
    return nullptr;  // the parser fails the element
  }
  ++elementCount_;
  return elements_.back().get();
}

void CCardCanvas::RemoveLastElement() {
  if (elementCount_ <= 0 || elementCount_ > static_cast<int>(elements_.size())) return;
  const auto at = elements_.begin() + (elementCount_ - 1);
  // Must come before the erase, which deletes the task the slots may point to.
  ForgetTask((*at)->task.get());
  elements_.erase(at);
  --elementCount_;
}

CCardElement* CCardCanvas::Element(int index) const {
  if (index < 0 || index >= elementCount_ || index >= static_cast<int>(elements_.size())) return nullptr;
  return elements_[static_cast<std::size_t>(index)].get();
}

void CCardCanvas::ReplaceTask(CCardElement& element, std::unique_ptr<CTask> task) {
  // The assignment below deletes the old task. The new one gets no access key here.
  ForgetTask(element.task.get());
  element.task = std::move(task);
}

CTask* CCardCanvas::AccessKeyTask(int digit) const {
  if (digit < 0 || digit >= kAccessKeys) return nullptr;
  return accessKeys_[static_cast<std::size_t>(digit)];
}

void CCardCanvas::SetAccessKeyTask(int digit, CTask* task) {
  if (digit < 0 || digit >= kAccessKeys) return;
  accessKeys_[static_cast<std::size_t>(digit)] = task;
}

void CCardCanvas::ForgetTask(const CTask* task) {
  if (!task) return;
  // One task may sit under several digits, so the search goes on after a match.
  for (CTask*& slot : accessKeys_) {
    if (slot == task) slot = nullptr;
  }
}

void CCardCanvas::GrowLayoutBitmap(int rows) {
  rows = RowsWithin(rows);
  // Never shrinks. From 100 rows, a request for 120 gives 200 and one for 250 gives 250, within
  // kBitmapRows.
  if (!drawn_ || rows <= layout_.Height()) return;
  // Doubling keeps the moves few while a long card is laid out.
  layout_.ExtendRows(std::min(std::max(rows, 2 * layout_.Height()), kBitmapRows), layoutFill_);
  layout_.RemoveClip();  // the clip box is the whole bitmap, as on a new one
}

void CCardCanvas::SizeShownBitmaps(int composedRows, int highlightRows, tellmar::canvas::Color background) {
  if (!drawn_) return;
  composed_ = tellmar::canvas::Canvas::Filled(pageWidth_, RowsWithin(composedRows), background);
  highlight_ = tellmar::canvas::Canvas::Filled(pageWidth_, RowsWithin(highlightRows), background);
}

void CCardCanvas::ClearBitmaps(tellmar::canvas::Color layout, tellmar::canvas::Color background) {
  layoutFill_ = layout;
  // A clip left in place would keep the fills below from reaching the whole bitmap.
  layout_.RemoveClip();
  composed_.RemoveClip();
  highlight_.RemoveClip();
  layout_.FillRect(layout_.Bounds(), layout);
  composed_.FillRect(composed_.Bounds(), background);
  highlight_.FillRect(highlight_.Bounds(), background);
}

CEventBinding* CCardCanvas::Binding(int event) const {
  if (event < 0 || event >= kBindings) return nullptr;
  return bindings_[static_cast<std::size_t>(event)].get();
}

void CCardCanvas::SetBinding(int event, std::unique_ptr<CEventBinding> binding) {
  if (event < 0 || event >= kBindings) return;
  bindings_[static_cast<std::size_t>(event)] = std::move(binding);
}

CSoftKey* CCardCanvas::SoftKey(int index) const {
  if (index < 0 || index >= SoftKeyCount()) return nullptr;
  return softKeys_[static_cast<std::size_t>(index)].get();
}

CSoftKey* CCardCanvas::InsertSoftKey(int index, std::unique_ptr<CSoftKey> key) {
  if (!key) return nullptr;
  // A negative index inserts at the front, one past the end appends.
  index = std::clamp(index, 0, SoftKeyCount());
  CSoftKey* raw = key.get();
  softKeys_.insert(softKeys_.begin() + index, std::move(key));
  // Stays valid through later insertions, which move only the owning pointers.
  return raw;
}

CSoftKey* CCardCanvas::SoftKeyOfKind(int kind) const {
  for (const auto& key : softKeys_) {
    if (key->kind == kind) return key.get();
  }
  return nullptr;
}
