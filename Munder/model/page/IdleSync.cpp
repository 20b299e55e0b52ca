// Idle commits of a page's views and the settled refresh of its previews.
#include "model/page/IdleSync.h"

#include "model/page/Markers.h"
#include "model/page/MunderView.h"
#include "model/project/PropertiesExplorer.h"
#include "model/services/MainFrame.h"
#include "model/services/MonotonicClock.h"
#include "model/services/ShellServices.h"
#include "model/support/XmlDocument.h"

namespace {

// One view's pending change: content before selection, at most one commit.
void CommitView(IMunderView* view) {
  if (view == nullptr) return;
  if (view->IsContentChanged()) {
    view->CommitContent();
  } else if (view->IsSelectionChanged()) {
    view->CommitSelection();
  }
}

}  // namespace

// Strictly later than the deadline, on a clock that does not wrap.
bool CIdleSync::PastDeadline() { return clock_->NowMilliseconds() > deadline_; }

bool CIdleSync::IsParsed() {
  CXmlDocument& xml = page_.GetXmlDocument();
  return xml.IsCreated() && xml.IsRootLoaded() && xml.IsParsed();
}

BOOL CIdleSync::OnIdleSync() {
  if (!PastDeadline()) return m_bRefreshPending ? TRUE : FALSE;
  CommitView(page_.GetSourceView());
  CommitView(page_.GetDesignView());
  // A commit above moved the deadline: the text is not settled yet.
  if (m_bRefreshPending && PastDeadline()) {
    m_bRefreshPending = false;
    tellmar::xml::Node node;
    page_.GetXmlDocument().GetCurrentNode(node);
    ShowNodeProperties(node);
    if (IMainFrame* frame = GetShellServices().mainFrame) frame->UpdateSimulators(page_.GetDocument());
  }
  return m_bRefreshPending ? TRUE : FALSE;
}

std::optional<std::uint64_t> CIdleSync::GetIdleWait() {
  if (!m_bRefreshPending) return std::nullopt;
  const std::uint64_t now = clock_->NowMilliseconds();
  // Work may run once the clock is strictly past the deadline.
  return now > deadline_ ? 0 : deadline_ + 1 - now;
}

void CIdleSync::ScheduleRefresh() {
  m_bRefreshPending = true;
  deadline_ = clock_->NowMilliseconds() + kDelayMilliseconds;
  FindCurrentNode();
}

void CIdleSync::FindCurrentNode() {
  CXmlDocument& xml = page_.GetXmlDocument();
  // A page parsed from a text without markers holds none: a long page is
  // not walked at every commit for nothing.
  const std::string* parsed = xml.ParsedText();
  if (IsParsed() && (parsed == nullptr || NamesAnyMarker(*parsed))) {
    xml.SetCurrentNode(FindMarkedNode(xml.GetDomDocument().AsNode()));
  } else {
    xml.SetCurrentNode(tellmar::xml::Node());
  }
}

void CIdleSync::OnActivate(BOOL activate) {
  if (!activate || !page_.IsLoaded() || !IsParsed()) return;
  ScheduleRefresh();
  if (page_.GetXmlDocument().IsValid()) {
    if (IMainFrame* frame = GetShellServices().mainFrame) frame->UpdateFontSizeCombo(page_.GetDocument());
  }
}

void CIdleSync::ShowNodeProperties(const tellmar::xml::Node& node) {
  IPropertiesExplorer* explorer = AppGetPropertiesExplorer();
  if (explorer == nullptr) return;
  if (page_.IsReadOnly()) {
    explorer->Clear();
  } else {
    explorer->ShowNode(page_.GetDocument(), node);
  }
}

void CIdleSync::ClearPropertiesExplorer() {
  if (IPropertiesExplorer* explorer = AppGetPropertiesExplorer()) explorer->Clear();
}
