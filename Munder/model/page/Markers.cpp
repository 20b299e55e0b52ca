// The caret and selection markers: processing instructions carried inside the page text.
#include "model/page/Markers.h"

#include <string_view>
#include <vector>

#include "model/support/DomNodeHelpers.h"

using tellmar::xml::Node;
using tellmar::xml::NodeType;

namespace {

// Cuts the first `form` instruction out of `text`; its offset, or -1.
int CutFirst(std::string& text, const MarkerForm& form) {
  const size_t at = FindInstruction(text, form.instruction);
  if (at == std::string::npos) return -1;
  text.erase(at, form.instruction.size());
  return static_cast<int>(at);
}

void Report(int* out, int value) {
  if (out != nullptr) *out = value;
}

}  // namespace

// Searches for the instruction without its first two bytes, then checks those two in front of each
// hit. Starting at `from + 2` keeps `at - 2` in range and no smaller than `from`: a tail found at
// 7 gives 5. The instruction must have at least two bytes.
std::size_t FindInstruction(std::string_view text, std::string_view instruction, std::size_t from) {
  const std::string_view rest = instruction.substr(2);
  for (size_t at = text.find(rest, from + 2); at != std::string_view::npos; at = text.find(rest, at + 1)) {
    if (text.substr(at - 2, 2) == instruction.substr(0, 2)) return at - 2;
  }
  return std::string_view::npos;
}

// Removes every occurrence, unlike ExtractMarkers, copying the gaps between matches in one pass
// per form.
void StripMarkers(std::string& text) {
  for (const MarkerForm* form : {&kCaretMarker, &kStartMarker, &kEndMarker}) {
    std::string out;
    size_t from = 0;
    for (size_t at = FindInstruction(text, form->instruction); at != std::string::npos;
         at = FindInstruction(text, form->instruction, from)) {
      out.append(text, from, at - from);
      from = at + form->instruction.size();
    }
    // A match moves `from` past the instruction, so 0 means none was found and the text stays as
    // it is.
    if (from == 0) continue;
    out.append(text, from, std::string::npos);
    text.swap(out);
  }
}

void ExtractMarkers(std::string& text, int* caret, int* start, int* end) {
  Report(caret, -1);
  Report(start, -1);
  Report(end, -1);
  const int caretAt = CutFirst(text, kCaretMarker);
  // A caret decides alone: selection markers stay in the text and their offsets stay -1.
  if (caretAt >= 0) {
    Report(caret, caretAt);
    return;
  }
  // The start is cut first, so a later end is measured without it: two bytes, start, two bytes,
  // end gives 2 and 4.
  Report(start, CutFirst(text, kStartMarker));
  Report(end, CutFirst(text, kEndMarker));
}

bool IsMarkerInstruction(const Node& node) {
  if (node.IsNull() || node.Type() != NodeType::ProcessingInstruction) return false;
  const std::string name = node.Name();
  return name == kCaretMarker.name || name == kStartMarker.name || name == kEndMarker.name;
}

Node FindMarkedNode(const Node& document) {
  if (document.IsNull()) return {};
  const Node root = document.OwnerDocument();
  // One walk for the three: on a long page each walk is felt. A caret
  // decides alone, so the walk ends there.
  const std::string_view names[] = {kCaretMarker.name, kStartMarker.name, kEndMarker.name};
  // Results are read by position, so `found` follows the order of `names`.
  const std::vector<Node> found = root.FindInstructions(names, true);
  if (!found[0].IsNull()) return found[0].Parent();

  const Node& start = found[1];
  const Node& end = found[2];
  if (start.IsNull() || end.IsNull()) return {};
  if (Node next = start.NextSibling()) {
    switch (next.Type()) {
      case NodeType::Text:
      case NodeType::CData:
      case NodeType::ProcessingInstruction: return next.Parent();
      default: return next;
    }
  }
  // With nothing after the start marker, its parent counts as selected only if the end marker
  // follows that parent.
  Node parent = start.Parent();
  return IsSameNodeSkippingMarkers(end.PreviousSibling(), parent) ? parent : Node();
}

// Looks for the bare name, so ordinary text can match too; only false is conclusive.
bool NamesAnyMarker(std::string_view text) {
  for (const MarkerForm* marker : {&kCaretMarker, &kStartMarker, &kEndMarker}) {
    if (text.find(marker->name) != std::string_view::npos) return true;
  }
  return false;
}
