// The second simulator's card: soft-key slots, reused lines and the trace of its lines.
#include "olduin/NokiaCardCanvas.h"

#include <cstdio>
#include <new>

#include "olduin/NokiaSoftKey.h"
#include "simcommon/DebugOutput.h"

// Keeps a card's lines and soft keys so that the card can be laid out repeatedly. RewindElements
// only resets the counters; GetNextElement then reuses the lines from the front and appends when
// they run out. Soft keys lie in slots by kind, and the prev task set here stays in the accept
// slot until another accept key replaces it.
CNokiaCardCanvas::CNokiaCardCanvas(int pageWidth, int clearHeight, int rows, Pixels pixels)
    : CCardCanvas(pageWidth, clearHeight, rows, pixels) {
  // Without a do of its own, ACCEPT goes back.
  auto key = tellmar::olduin::MakeSoftKey("accept", "", "", "");
  key->task = std::make_unique<CTask>(CTask::kPrev);
  SetSoftKeySlot(std::move(key));
}

CNokiaCardCanvas::~CNokiaCardCanvas() = default;

// The canvas keeps ownership of the line returned. Null when memory runs out, with cursor and
// count unchanged.
CCardElement* CNokiaCardCanvas::GetNextElement() {
  tellmar::sim::DebugOutput("GetNextElement() ");
  CCardElement* element = nullptr;
  if (elementCursor_ < static_cast<int>(elements_.size())) {
    auto& reused = elements_[static_cast<std::size_t>(elementCursor_)];
    // A line laid out again starts clean: no access key may keep its old task.
    ForgetTask(reused->task.get());
    *reused = CCardElement(HighlightBase());
    element = reused.get();
    // With three lines kept, the first call after a rewind leaves cursor and count at 1; the
    // fourth appends and makes both 4.
    if (elementCount_ < static_cast<int>(elements_.size())) ++elementCount_;
  } else {
    try {
      elements_.push_back(std::make_unique<CCardElement>(HighlightBase()));
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    ++elementCount_;
    element = elements_.back().get();
  }
  ++elementCursor_;
  char trace[32];
  std::snprintf(trace, sizeof trace, " (%d)\n", elementCursor_);
  tellmar::sim::DebugOutput(trace);
  return element;
}

void CNokiaCardCanvas::RewindElements() {
  elementCursor_ = 0;
  elementCount_ = 0;
}

CSoftKey* CNokiaCardCanvas::SoftKeySlot(int type) const {
  if (type < 0 || type >= kSoftKeySlots) return nullptr;
  return slots_[static_cast<std::size_t>(type)].get();
}

CSoftKey* CNokiaCardCanvas::SetSoftKeySlot(std::unique_ptr<CSoftKey> key) {
  // A refused key is destroyed, as the parameter owns it.
  if (!key || key->kind < 0 || key->kind >= kSoftKeySlots) return nullptr;
  auto& slot = slots_[static_cast<std::size_t>(key->kind)];
  // Destroys the slot's earlier key, so pointers SoftKeySlot gave out for it become invalid.
  slot = std::move(key);
  return slot.get();
}

std::string CNokiaCardCanvas::ElementsDump() const {
  std::string out = "Card Elements\ni\tT\tx\ty\tydc\tsel\tval\n";
  for (int i = 0; i < ElementCount(); ++i) {
    const CCardElement& e = *Element(i);
    // Under the headings x, y and ydc stand the content width, the first run's height and the
    // layout top.
    out += std::to_string(i) + '\t' + std::to_string(e.kind) + '\t' + std::to_string(e.contentWidth) + '\t' +
           std::to_string(e.firstRunHeight) + '\t' + std::to_string(e.layoutTop) + '\t';
    if (e.selectable) {
      out += std::to_string(e.selectable) + '\t' + e.text + "\t(" + e.title + ") (" + e.secondLabel + ")\n";
    } else {
      out += "0\t" + e.text + '\n';
    }
  }
  return out;
}

void CNokiaCardCanvas::DumpElements() const { tellmar::sim::DebugOutput(ElementsDump()); }
