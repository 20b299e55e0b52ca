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
bool CIdleSync::PastDeadline() { return m_clock->NowMilliseconds() > m_deadline; }

bool CIdleSync::IsParsed() {
  CXmlDocument& xml = m_page.GetXmlDocument();
  return xml.IsCreated() && xml.IsRootLoaded() && xml.IsParsed();
}

BOOL CIdleSync::OnIdleSync() {
  if (!PastDeadline()) return m_bRefreshPending ? TRUE : FALSE;
  CommitView(m_page.GetSourceView());
  CommitView(m_page.GetDesignView());
  // A commit above moved the deadline: the text is not settled yet.
  if (m_bRefreshPending && PastDeadline()) {
    m_bRefreshPending = false;
    tellmar::xml::Node node;
    m_page.GetXmlDocument().GetCurrentNode(node);
    ShowNodeProperties(node);
    if (IMainFrame* frame = GetShellServices().mainFrame) frame->UpdateSimulators(m_page.GetDocument());
  }
  return m_bRefreshPending ? TRUE : FALSE;
}

void CIdleSync::ScheduleRefresh() {
  m_bRefreshPending = true;
  m_deadline = m_clock->NowMilliseconds() + kDelayMilliseconds;
  CXmlDocument& xml = m_page.GetXmlDocument();
  if (IsParsed()) {
    xml.SetCurrentNode(FindMarkedNode(xml.GetDomDocument().AsNode()));
  } else {
    xml.SetCurrentNode(tellmar::xml::Node());
  }
}

void CIdleSync::OnActivate(BOOL activate) {
  if (!activate || !m_page.IsLoaded() || !IsParsed()) return;
  ScheduleRefresh();
  if (m_page.GetXmlDocument().IsValid()) {
    if (IMainFrame* frame = GetShellServices().mainFrame) frame->UpdateFontSizeCombo(m_page.GetDocument());
  }
}

void CIdleSync::ShowNodeProperties(const tellmar::xml::Node& node) {
  IPropertiesExplorer* explorer = AppGetPropertiesExplorer();
  if (explorer == nullptr) return;
  if (m_page.IsReadOnly()) {
    explorer->Clear();
  } else {
    explorer->ShowNode(m_page.GetDocument(), node);
  }
}

void CIdleSync::ClearPropertiesExplorer() {
  if (IPropertiesExplorer* explorer = AppGetPropertiesExplorer()) explorer->Clear();
}
