// The edit designer of an HTML view: the component's designer calls routed to the view's hooks by event.
#include "views/ViewEditDesigner.h"

#include "views/ZorvekHtmlView.h"

namespace {

using tellmar::htmledit::EventObject;
using tellmar::htmledit::HookResult;
namespace dispid = tellmar::htmledit::dispid;

using Hook = HookResult (CZorvekHtmlView::*)(EventObject*);

// One event's hooks in the three designer calls; null where the event has none.
struct DesignerRoute {
  // Find stops at the first row with an equal id, so a second row for the same event would never
  // be reached.
  std::int32_t dispid;
  Hook pre;
  Hook post;
  Hook notify;
};

// Click, for instance, has no hook before the event: PreHandleEvent finds null there and answers
// Continue without entering the view, while the post and notify calls do reach it.
constexpr DesignerRoute kRoutes[] = {
    {dispid::kMouseMove, &CZorvekHtmlView::PreEditMouseMove, &CZorvekHtmlView::PostEditMouseMove,
     &CZorvekHtmlView::NotifyEditMouseMove},
    {dispid::kMouseOver, &CZorvekHtmlView::PreEditMouseOver, &CZorvekHtmlView::PostEditMouseOver,
     &CZorvekHtmlView::NotifyEditMouseOver},
    {dispid::kMouseOut, &CZorvekHtmlView::PreEditMouseOut, &CZorvekHtmlView::PostEditMouseOut,
     &CZorvekHtmlView::NotifyEditMouseOut},
    {dispid::kMouseDown, &CZorvekHtmlView::PreEditMouseDown, &CZorvekHtmlView::PostEditMouseDown,
     &CZorvekHtmlView::NotifyEditMouseDown},
    {dispid::kMouseUp, &CZorvekHtmlView::PreEditMouseUp, &CZorvekHtmlView::PostEditMouseUp,
     &CZorvekHtmlView::NotifyEditMouseUp},
    {dispid::kContextMenu, &CZorvekHtmlView::PreEditContextMenu, nullptr, &CZorvekHtmlView::NotifyEditContextMenu},
    {dispid::kKeyDown, &CZorvekHtmlView::PreEditKeyDown, &CZorvekHtmlView::PostEditKeyDown,
     &CZorvekHtmlView::NotifyEditKeyDown},
    {dispid::kKeyPress, &CZorvekHtmlView::PreEditKeyPress, &CZorvekHtmlView::PostEditKeyPress,
     &CZorvekHtmlView::NotifyEditKeyPress},
    {dispid::kClick, nullptr, &CZorvekHtmlView::PostEditClick, &CZorvekHtmlView::NotifyEditClick},
    {dispid::kDblClick, nullptr, &CZorvekHtmlView::PostEditDblClick, &CZorvekHtmlView::NotifyEditDblClick},
    {dispid::kKeyUp, nullptr, nullptr, &CZorvekHtmlView::NotifyEditKeyUp},
};

// The member pointer picks the column, so one search serves all three designer calls. An unlisted
// id and a null cell both come back as null, and Run treats them alike.
Hook Find(std::int32_t id, Hook DesignerRoute::*which) {
  for (const DesignerRoute& route : kRoutes) {
    if (route.dispid == id) return route.*which;
  }
  return nullptr;
}

HookResult Run(CZorvekHtmlView* owner, Hook hook, EventObject& event) {
  // The owner is null once the view has closed, so a late call from the component ends here.
  // Continue is also what the view's default hooks return.
  if (owner == nullptr || hook == nullptr) return HookResult::Continue;
  return (owner->*hook)(&event);
}

}  // namespace

HookResult CViewEditDesigner::PreHandleEvent(std::int32_t id, EventObject& event) {
  return Run(owner_, Find(id, &DesignerRoute::pre), event);
}

HookResult CViewEditDesigner::PostHandleEvent(std::int32_t id, EventObject& event) {
  return Run(owner_, Find(id, &DesignerRoute::post), event);
}

HookResult CViewEditDesigner::PostEditorEventNotify(std::int32_t id, EventObject& event) {
  // Typed characters are recorded here, outside the table, so the change flag is already up to
  // date when the notify hook runs, and a different hook in the table cannot lose it.
  if (owner_ != nullptr && id == dispid::kKeyPress) owner_->NoteKeyPress(event);
  return Run(owner_, Find(id, &DesignerRoute::notify), event);
}

HookResult CViewEditDesigner::TranslateAccelerator(std::int32_t id, EventObject& event) {
  // Accelerators bypass the table: the view gets every id and picks out key-down itself.
  if (owner_ == nullptr) return HookResult::Continue;
  return owner_->EditTranslateAccelerator(id, &event);
}
