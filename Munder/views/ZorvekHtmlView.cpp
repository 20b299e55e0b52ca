// The HTML view: hosting the editing component, loading, commands, event routing and the handlers' defaults.
#include "views/ZorvekHtmlView.h"

#include "htmledit/HtmlEditor.h"
#include "model/page/MunderDoc.h"

namespace {

using tellmar::htmledit::EventObject;
using tellmar::htmledit::HookResult;
namespace dispid = tellmar::htmledit::dispid;
namespace keys = tellmar::htmledit::keys;

using Handler = HRESULT (CZorvekHtmlView::*)(EventObject*);

// Pairs an event id with the member that handles it. The first row with a matching id wins, so
// each id belongs in the table once.
struct EventRoute {
  std::int32_t dispid;
  Handler handler;
};

// The document events with a handler of their own.
constexpr EventRoute kEventRoutes[] = {
    {dispid::kDragStart, &CZorvekHtmlView::OnHtmlDragStart},
    {dispid::kDragEnter, &CZorvekHtmlView::OnHtmlDragEnter},
    {dispid::kDragOver, &CZorvekHtmlView::OnHtmlDragOver},
    {dispid::kDragLeave, &CZorvekHtmlView::OnHtmlDragLeave},
    {dispid::kDragEnd, &CZorvekHtmlView::OnHtmlDragEnd},
    {dispid::kDrop, &CZorvekHtmlView::OnHtmlDrop},
    {dispid::kCut, &CZorvekHtmlView::OnHtmlCut},
    {dispid::kCopy, &CZorvekHtmlView::OnHtmlCopy},
    {dispid::kPaste, &CZorvekHtmlView::OnHtmlPaste},
    {dispid::kSelectionChange, &CZorvekHtmlView::OnHtmlSelectionChange},
    {dispid::kContextMenu, &CZorvekHtmlView::OnHtmlContextMenu},
    {dispid::kMouseMove, &CZorvekHtmlView::OnHtmlMouseMove},
    {dispid::kControlSelect, &CZorvekHtmlView::OnHtmlControlSelect},
    {dispid::kActivate, &CZorvekHtmlView::OnHtmlActivate},
    {dispid::kMouseDown, &CZorvekHtmlView::OnHtmlMouseDown},
    {dispid::kBeforeEditFocus, &CZorvekHtmlView::OnHtmlBeforeEditFocus},
    {dispid::kResizeEnd, &CZorvekHtmlView::OnHtmlResizeEnd},
    {dispid::kKeyUp, &CZorvekHtmlView::OnHtmlKeyUp},
};

}  // namespace

// The base class runs its Edit commands and searches through an editor interface, and the view
// supplies that interface itself. The editor_ used in this file is the hosted component, which
// stays null until OnCreate.
CZorvekHtmlView::CZorvekHtmlView() { SetEditor(this); }

// The component holds pointers to this view and to its designer_ member, so both must be withdrawn
// before the memory goes.
CZorvekHtmlView::~CZorvekHtmlView() { Close(); }

// -- Hosting ----------------------------------------------------------------------

HRESULT CZorvekHtmlView::OnCreate(tellmar::htmledit::HtmlEditor& editor, IHtmlViewWindow* window) {
  // A view created a second time first lets go of its former component. On the first call editor_
  // is null and this does nothing.
  Close();
  editor_ = &editor;
  window_ = window;
  editor.AddEventSink(this);
  // This pointer serves until the first document completes; OnDocumentComplete then makes a new
  // one.
  markupPointer_ = editor.Markup().CreateMarkupPointer();
  return S_OK;
}

// Undoes OnCreate and OnDocumentComplete. It may be called repeatedly, because a null editor_
// marks the view as already detached.
void CZorvekHtmlView::Close() {
  if (editor_ == nullptr) return;
  // The component is told to forget the designer and the sink while editor_ is still set; after
  // the reset below there would be no way to reach it.
  editor_->RemoveDesigner(&designer_);
  editor_->RemoveEventSink(this);
  // With no owner, the designer answers Continue to any further call instead of entering this
  // view.
  designer_.SetOwner(nullptr);
  // The markup pointer was made by the component's markup services, so it is given up before the
  // link to the component is.
  markupPointer_ = MarkupPointer();
  editor_ = nullptr;
  window_ = nullptr;
}

// -- Loading and commands -----------------------------------------------------------

HRESULT CZorvekHtmlView::LoadFromBuffer(std::string_view text) {
  // A view without a component reports its own code, so that a caller can tell this from a text
  // the component refused, which gives E_FAIL.
  if (editor_ == nullptr) return kNoDocumentToLoad;
  // Success here says only that the component took the text. The designer is attached later, when
  // the ready-state event finds the document complete.
  return editor_->LoadXml(text).ok() ? S_OK : E_FAIL;
}

BOOL CZorvekHtmlView::IsDocumentComplete() const { return editor_ != nullptr && editor_->IsComplete() ? TRUE : FALSE; }

// Null when no component is hosted, so callers must test the result.
EventObject* CZorvekHtmlView::GetEvent() const { return editor_ != nullptr ? editor_->CurrentEvent() : nullptr; }

HRESULT CZorvekHtmlView::ExecCommand(std::uint32_t commandId, const tellmar::htmledit::CommandValue& in) {
  if (editor_ == nullptr) return E_NOINTERFACE;
  return editor_->Exec(commandId, in).ok() ? S_OK : E_FAIL;
}

// -- Routing ------------------------------------------------------------------------

void CZorvekHtmlView::OnDocumentEvent(std::int32_t id, EventObject& event) {
  // Cancelling is done through the event's returnValue; the result is the
  // host's business only.
  (void)OnDocumentEvent(static_cast<DISPID>(id), &event);
}

// Ready-state changes are dealt with first, then the table, then OnUnhandledEvent. The result
// tells the host whether the event had a handler; it does not cancel anything.
HRESULT CZorvekHtmlView::OnDocumentEvent(DISPID id, EventObject* event) {
  if (id == dispid::kReadyStateChange) {
    // A ready-state change that comes before the document is complete is reported as not handled,
    // and nothing is attached yet.
    if (!IsDocumentComplete()) return DISP_E_MEMBERNOTFOUND;
    (void)OnDocumentComplete();
    return S_OK;
  }
  for (const EventRoute& route : kEventRoutes) {
    if (route.dispid == id) return (this->*route.handler)(event);
  }
  // Reached only when no row matches; the default reports the event as having no member, whereas
  // the default handlers below return S_FALSE.
  return OnUnhandledEvent(id);
}

HRESULT CZorvekHtmlView::OnUnhandledEvent(DISPID /*dispid*/) { return DISP_E_MEMBERNOTFOUND; }

// Runs for each completed document, not once per view, because the designer and the markup pointer
// have to be renewed after every load.
HRESULT CZorvekHtmlView::OnDocumentComplete() {
  if (editor_ == nullptr) return E_FAIL;
  // The component dropped its designers with the previous document.
  designer_.SetOwner(this);
  // The owner is set before the designer is added, so the first call that arrives already finds
  // the view.
  editor_->AddDesigner(&designer_);
  // Replaces the pointer made for the previous document, or the one from OnCreate.
  markupPointer_ = editor_->Markup().CreateMarkupPointer();
  return S_OK;
}

// -- Document event handlers ------------------------------------------------------------

HRESULT CZorvekHtmlView::OnHtmlDragStart(EventObject*) { return S_FALSE; }
HRESULT CZorvekHtmlView::OnHtmlDragEnter(EventObject*) { return S_FALSE; }
HRESULT CZorvekHtmlView::OnHtmlDragOver(EventObject*) { return S_FALSE; }
HRESULT CZorvekHtmlView::OnHtmlDragLeave(EventObject*) { return S_FALSE; }

HRESULT CZorvekHtmlView::OnHtmlDragEnd(EventObject* event) {
  // Moved into another window: the component takes the text out of this page.
  if (event != nullptr && event->dataTransfer != nullptr && event->dataTransfer->dropEffect == "move" &&
      !IsReadOnly()) {
    // Only a move counts: with a drop effect of "copy" the text stays in this page and the flag is
    // left alone. The change is merely flagged here; a later commit hands the text to the
    // document.
    SetContentChanged();
  }
  return S_FALSE;
}

// AllowClipboardEdit does more than ask: when it returns true it has already marked the content as
// changed. In a read-only view it returns false and the event is cancelled, so the component does
// not perform the drop.
HRESULT CZorvekHtmlView::OnHtmlDrop(EventObject*) {
  // A drop the component performs is an edit like a paste, to be undone as one.
  if (!AllowClipboardEdit()) CancelEvent();
  return S_FALSE;
}

// Cutting removes text, so it passes the same test as a drop or a paste.
HRESULT CZorvekHtmlView::OnHtmlCut(EventObject*) {
  if (!AllowClipboardEdit()) CancelEvent();
  return S_FALSE;
}

// Copying leaves the content as it is, so it needs no permission and raises no change flag, even
// in a read-only view.
HRESULT CZorvekHtmlView::OnHtmlCopy(EventObject*) { return S_FALSE; }

HRESULT CZorvekHtmlView::OnHtmlPaste(EventObject*) {
  if (!AllowClipboardEdit()) CancelEvent();
  return S_FALSE;
}

// The default leaves the selection flag untouched.
HRESULT CZorvekHtmlView::OnHtmlSelectionChange(EventObject*) { return S_FALSE; }
HRESULT CZorvekHtmlView::OnHtmlContextMenu(EventObject*) { return S_FALSE; }
HRESULT CZorvekHtmlView::OnHtmlMouseMove(EventObject*) { return S_FALSE; }
HRESULT CZorvekHtmlView::OnHtmlControlSelect(EventObject*) { return S_FALSE; }
HRESULT CZorvekHtmlView::OnHtmlActivate(EventObject*) { return S_FALSE; }
HRESULT CZorvekHtmlView::OnHtmlMouseDown(EventObject*) { return S_FALSE; }
HRESULT CZorvekHtmlView::OnHtmlBeforeEditFocus(EventObject*) { return S_FALSE; }
HRESULT CZorvekHtmlView::OnHtmlResizeEnd(EventObject*) { return S_FALSE; }
HRESULT CZorvekHtmlView::OnHtmlKeyUp(EventObject*) { return S_FALSE; }

// -- Edit-designer hooks ------------------------------------------------------------------

HookResult CZorvekHtmlView::PreEditMouseMove(EventObject*) { return HookResult::Continue; }
// Continue from a hook has the same effect as having no hook in the designer's table.
HookResult CZorvekHtmlView::PreEditMouseOver(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::PreEditMouseOut(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::PreEditMouseDown(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::PreEditMouseUp(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::PreEditContextMenu(EventObject*) { return HookResult::Continue; }

HookResult CZorvekHtmlView::PreEditKeyDown(EventObject*) {
  // Any key hides the pointer, movement keys included. The window is null after Close, and may be
  // null if OnCreate was given none.
  if (window_ != nullptr) window_->HideMousePointer();
  return HookResult::Continue;
}

HookResult CZorvekHtmlView::PreEditKeyPress(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::PostEditMouseMove(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::PostEditMouseOver(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::PostEditMouseOut(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::PostEditMouseDown(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::PostEditMouseUp(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::PostEditClick(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::PostEditKeyDown(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::PostEditDblClick(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::PostEditKeyPress(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::NotifyEditMouseMove(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::NotifyEditMouseOver(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::NotifyEditMouseOut(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::NotifyEditMouseDown(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::NotifyEditMouseUp(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::NotifyEditClick(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::NotifyEditDblClick(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::NotifyEditKeyDown(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::NotifyEditKeyUp(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::NotifyEditKeyPress(EventObject*) { return HookResult::Continue; }
HookResult CZorvekHtmlView::NotifyEditContextMenu(EventObject*) { return HookResult::Continue; }

// Sees a key before the component acts on it. Ctrl+Z and Ctrl+Y are taken over; every other
// key-down is only noted for change tracking and passed on.
HookResult CZorvekHtmlView::EditTranslateAccelerator(DISPID id, EventObject* event) {
  if (id != dispid::kKeyDown || event == nullptr) return HookResult::Continue;
  // Undo belongs to the page document: the component's own history must
  // not answer, or its reverted text would come back as a new edit.
  if (event->ctrlKey && !event->altKey && (event->keyCode == 'Z' || event->keyCode == 'Y')) {
    // TRUE undoes and FALSE redoes, so Y redoes. UndoRedo first commits typing not yet recorded,
    // which makes that typing the step undone. Ctrl+Alt is excluded above because AltGr arrives as
    // that pair on Windows.
    UndoRedo(event->keyCode == 'Z' ? TRUE : FALSE);
    // Returned even when there was nothing to undo, since the component must not fall back on its
    // own history.
    return HookResult::Handled;
  }
  // This catches keys that edit without typing a character: Delete (46) raises the change flag,
  // while Left (37) and any key held with Ctrl do not.
  TrackKeyDown(event->keyCode, event->ctrlKey);
  return HookResult::Continue;
}

// Completes TrackKeyDown, which skips every key with Ctrl down. A character typed with AltGr has
// both Ctrl and Alt set, so it is missed there and counted here.
void CZorvekHtmlView::NoteKeyPress(const EventObject& event) {
  const int c = event.keyCode;
  // Return is below 0x20 and has to be named. Ctrl+C arrives as 3 and fails the range, and 0x7F is
  // a control code although it lies above 0x20.
  const bool printable = c == keys::kReturn || (c >= 0x20 && c != 0x7F);
  // Ctrl without Alt is a command, not text. A cancelled key press put nothing into the page, so
  // it must not lead to a commit.
  if (printable && !(event.ctrlKey && !event.altKey) && !event.IsCancelled() && !IsReadOnly()) {
    SetContentChanged();
  }
}
