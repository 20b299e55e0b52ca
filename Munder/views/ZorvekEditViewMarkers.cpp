// The editing-view base: the caret and selection markers in the page's DOM and text.
#include "views/ZorvekEditView.h"

#include "model/page/Markers.h"
#include "model/page/MarkupCommit.h"
#include "model/page/MunderDoc.h"
#include "model/project/PageEntry.h"
#include "model/support/XmlDocument.h"

namespace {

tellmar::xml::Node FindMarker(CXmlDocument& xml, const MarkerForm& marker) {
  if (!xml.IsCreated()) return {};
  auto found = xml.GetDomDocument().AsNode().SelectSingleNode(marker.query);
  return found.ok() ? *found : tellmar::xml::Node();
}

// Removes every CR and LF that directly follows (or, backwards, precedes) `at`.
void EraseLineEnds(std::string& text, std::size_t at, bool forward) {
  const auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
  if (forward) {
    std::size_t end = at;
    while (end < text.size() && isLineEnd(text[end])) ++end;
    text.erase(at, end - at);
  } else {
    std::size_t begin = at;
    while (begin > 0 && isLineEnd(text[begin - 1])) --begin;
    text.erase(begin, at - begin);
  }
}

}  // namespace

BOOL CZorvekEditView::PlaceCaretMarker(const tellmar::xml::Node& node, int where) {
  if (document_ == nullptr || node.IsNull()) return FALSE;
  CXmlDocument& xml = document_->GetXmlDocument();
  tellmar::xml::Node caret = FindMarker(xml, kCaretMarker);
  if (caret.IsNull()) {
    if (!xml.IsCreated()) return FALSE;
    // Empty data, so that the text form is exactly the marker instruction.
    auto made = xml.GetDomDocument().CreateProcessingInstruction(kCaretMarker.name, "");
    if (!made.ok()) return FALSE;
    caret = *made;
  }
  const bool moved = xml.InsertNode(where, node, caret);
  ClearSelectionMarkers(FALSE);
  return moved ? TRUE : FALSE;
}

void CZorvekEditView::ClearSelectionMarkers(BOOL collapse) {
  if (document_ == nullptr) return;
  CXmlDocument& xml = document_->GetXmlDocument();
  const tellmar::xml::Node start = FindMarker(xml, kStartMarker);
  if (start.IsNull()) return;
  if (collapse) {
    PlaceCaretMarker(start, 0);  // which takes both selection markers out
    return;
  }
  if (const tellmar::xml::Node end = FindMarker(xml, kEndMarker); !end.IsNull()) xml.RemoveNode(end);
  xml.RemoveNode(start);
}

BOOL CZorvekEditView::InsertMarkupAtCaret(const std::string& markup, BOOL validate, BOOL select,
                                          const std::string* page) {
  if (document_ == nullptr) return FALSE;
  // The page text, or the one handed in to stand for it.
  const auto pageText = [this, page] {
    std::string out;
    if (page != nullptr) {
      out = *page;
    } else {
      document_->GetMarkup(out);
    }
    return out;
  };
  std::string text = pageText();
  // A common-form page is not validated as it is edited, yet one that its
  // DTD accepts is never made one that the DTD rejects by mark-up put in.
  // Whether it was accepted is asked only of a result the DTD rejects: a
  // whole page parsed and validated once less in the usual case.
  const auto acceptedBefore = [this, &pageText] { return ParsesValid(pageText()); };
  if (const std::size_t caret = text.find(kCaretMarker.instruction); caret != std::string::npos) {
    if (select) {
      text.replace(caret, kCaretMarker.instruction.size(),
                   std::string(kStartMarker.instruction) + markup + std::string(kEndMarker.instruction));
    } else {
      text.insert(caret, markup);
    }
  } else {
    const std::size_t start = text.find(kStartMarker.instruction);
    const std::size_t end = text.find(kEndMarker.instruction);
    // An end marker before the start marker is no selection: nothing is replaced.
    if (start != std::string::npos && end != std::string::npos && end >= start + kStartMarker.instruction.size()) {
      const std::size_t from = start + kStartMarker.instruction.size();
      text.replace(from, end - from, markup);
    }
  }
  // Elements put between elements take their neighbours' layout.
  text = document_->SplicedMarkup(text, page);
  if (validate && !ParsesValid(text) && (!document_->IsCommonForm() || acceptedBefore() || !ParsesValid(text, false))) {
    return FALSE;
  }
  document_->SetMarkup(text, nullptr, kMarkupEdit, FALSE);
  return TRUE;
}

bool CZorvekEditView::ParsesValid(const std::string& text, bool dtd) const {
  CXmlDocument check;
  if (IPageEntry* entry = document_->GetEntry()) check.SetBaseUrl(entry->GetFullPath());
  return check.LoadXml(text, dtd ? TRUE : FALSE) == S_OK && check.IsCreated() && check.IsRootLoaded() &&
         check.IsParsed() && check.IsValid();
}

void CZorvekEditView::TrimMarkerLineBreaks(std::string& text) {
  if (const std::size_t caret = text.find(kCaretMarker.instruction); caret != std::string::npos) {
    EraseLineEnds(text, caret + kCaretMarker.instruction.size(), true);
    return;
  }
  const std::size_t start = text.find(kStartMarker.instruction);
  if (start == std::string::npos) return;
  EraseLineEnds(text, start + kStartMarker.instruction.size(), true);
  if (const std::size_t end = text.find(kEndMarker.instruction); end != std::string::npos) {
    EraseLineEnds(text, end, false);
  }
}
