// The HTML view: a page view over the HTML editing component, with its document events and edit-designer hooks as handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/ComTypes.h"
#include "htmledit/Commands.h"
#include "htmledit/EditDesigner.h"
#include "htmledit/Events.h"
#include "htmledit/MarkupPointer.h"
#include "htmledit/Node.h"
#include "htmledit/Selection.h"
#include "htmledit/TextRange.h"
#include "views/EditorSeam.h"
#include "views/ViewEditDesigner.h"
#include "views/ZorvekEditView.h"

namespace tellmar::htmledit {
class HtmlEditor;
}

/// What an HTML view asks of the window that shows it.
class IHtmlViewWindow {
 public:
  /// Hides the mouse pointer until the mouse moves again (while the user types).
  virtual void HideMousePointer() = 0;
  /// The size of the client area the page is shown in, without scroll bars.
  virtual void GetClientAreaSize(int& width, int& height) = 0;
  /// The keyboard focus is in the window or a window inside it.
  virtual bool HasFocusWithin() { return false; }
  /// Makes the view the active view of its page window and gives it the keyboard focus.
  virtual void ActivateView() {}
  /// Takes the keyboard focus, unless it is in a window outside the main window.
  virtual void TakeFocus() {}
  /// Turns a point of the screen into one of the client area; unchanged without a window.
  virtual void ScreenToClientPoint(int& x, int& y) { (void)x, (void)y; }
  /// The local folders whose pictures the page may show (none at first).
  virtual void ShowPicturesFrom(const std::vector<std::string>& folders) { (void)folders; }
  /// Runs `step` on a later turn of the event loop, once the component has
  /// settled; at once without an event loop.
  virtual void PostStep(std::function<void()> step) { step(); }

 protected:
  ~IHtmlViewWindow() = default;
};

/// The result of LoadFromBuffer without a hosted document.
inline constexpr HRESULT kNoDocumentToLoad = 0x6DF;

/// A page view that hosts one HTML editing component (the design view
/// derives from it). Free of any toolkit: the window adapter owns the
/// component and hands it over at creation (`OnCreate`); tests host one
/// on a test host.
///
/// The component's document events reach the view's handlers by their
/// DISPIDs (`OnHtmlCut`, `OnHtmlSelectionChange`, ...; readystatechange to
/// "complete" becomes `OnDocumentComplete`), and after every load the view
/// adds its edit designer, whose calls reach the Pre, Post and Notify hooks
/// and `EditTranslateAccelerator`. A designer hook answering Handled handles
/// the event; a document event is cancelled with `CancelEvent`.
///
/// On top of the editing-view base it tracks changes from keys, cuts, pastes
/// and drops, refuses them while read-only, routes Ctrl+Z and Ctrl+Y to the
/// page document's undo and redo (the component's own history never
/// answers them), answers the base's editor seam over the component, and
/// offers the pointer and element utilities the design view builds on.
class CZorvekHtmlView : public CZorvekEditView, private IEditorSeam, private tellmar::htmledit::IDocumentEventSink {
 public:
  using EventObject = tellmar::htmledit::EventObject;
  using MarkupPointer = tellmar::htmledit::MarkupPointer;
  using Element = tellmar::htmledit::Element;
  using ElementPtr = tellmar::htmledit::ElementPtr;
  using TextRange = tellmar::htmledit::TextRange;
  using HookResult = tellmar::htmledit::HookResult;

  CZorvekHtmlView();
  ~CZorvekHtmlView() override;

  // -- Hosting ----------------------------------------------------------------------

  /// Creation: the view hosts `editor` (not owned; it stays until `Close`
  /// or the view's end) shown in `window` (not owned; may be null) and
  /// hears its document events. Returns S_OK.
  HRESULT OnCreate(tellmar::htmledit::HtmlEditor& editor, IHtmlViewWindow* window);
  /// Lets go of the editor: the designer and the event handler leave it.
  void Close();
  /// The hosted component (the view's document object), or null.
  tellmar::htmledit::HtmlEditor* GetHtmlDocument() const { return editor_; }

  // -- Loading and commands ---------------------------------------------------------

  /// Loads a design text (XHTML, HTML as the fallback) into the component.
  /// Completion comes later, on a turn of the event loop, as
  /// `OnDocumentComplete`. kNoDocumentToLoad without a component.
  HRESULT LoadFromBuffer(std::string_view text);
  /// The component's readyState is "complete".
  BOOL IsDocumentComplete() const;
  /// The event being handled (window.event), or null.
  EventObject* GetEvent() const;
  /// Runs a command of the component by id (commands in htmledit/Commands.h);
  /// E_NOINTERFACE without a component, E_FAIL when it refused.
  HRESULT ExecCommand(std::uint32_t commandId, const tellmar::htmledit::CommandValue& in = {});

  // -- Routing --------------------------------------------------------------------------

  /// Routes one document event of the component to its handler (see the
  /// table in ZorvekHtmlView.cpp): readystatechange gives S_OK after
  /// `OnDocumentComplete` once the document is complete, else
  /// DISP_E_MEMBERNOTFOUND; events without a handler go to `OnUnhandledEvent`.
  HRESULT OnDocumentEvent(DISPID dispid, EventObject* event);

  // -- Document event handlers (S_FALSE unless said) ----------------------------------

  /// DISP_E_MEMBERNOTFOUND.
  virtual HRESULT OnUnhandledEvent(DISPID dispid);
  /// Adds the edit designer to the loaded document and renews what the view
  /// keeps of it; derived views extend this.
  HRESULT OnDocumentComplete() override;
  virtual HRESULT OnHtmlDragStart(EventObject* event);
  virtual HRESULT OnHtmlDragEnter(EventObject* event);
  virtual HRESULT OnHtmlDragOver(EventObject* event);
  virtual HRESULT OnHtmlDragLeave(EventObject* event);
  /// A drag that moved the selection out of the view (its text leaves the
  /// page) marks the content changed.
  virtual HRESULT OnHtmlDragEnd(EventObject* event);
  /// A drop changes the content (read-only: cancelled).
  virtual HRESULT OnHtmlDrop(EventObject* event);
  /// Marks the content changed (read-only: cancelled).
  virtual HRESULT OnHtmlCut(EventObject* event);
  virtual HRESULT OnHtmlCopy(EventObject* event);
  /// Marks the content changed (read-only: cancelled).
  virtual HRESULT OnHtmlPaste(EventObject* event);
  virtual HRESULT OnHtmlSelectionChange(EventObject* event);
  virtual HRESULT OnHtmlContextMenu(EventObject* event);
  virtual HRESULT OnHtmlMouseMove(EventObject* event);
  virtual HRESULT OnHtmlControlSelect(EventObject* event);
  virtual HRESULT OnHtmlActivate(EventObject* event);
  virtual HRESULT OnHtmlMouseDown(EventObject* event);
  virtual HRESULT OnHtmlBeforeEditFocus(EventObject* event);
  virtual HRESULT OnHtmlResizeEnd(EventObject* event);
  virtual HRESULT OnHtmlKeyUp(EventObject* event);

  // -- Edit-designer hooks (Continue unless said) ----------------------------------------

  virtual HookResult PreEditMouseMove(EventObject* event);
  virtual HookResult PreEditMouseOver(EventObject* event);
  virtual HookResult PreEditMouseOut(EventObject* event);
  virtual HookResult PreEditMouseDown(EventObject* event);
  virtual HookResult PreEditMouseUp(EventObject* event);
  virtual HookResult PreEditContextMenu(EventObject* event);
  /// Hides the mouse pointer.
  virtual HookResult PreEditKeyDown(EventObject* event);
  virtual HookResult PreEditKeyPress(EventObject* event);
  virtual HookResult PostEditMouseMove(EventObject* event);
  virtual HookResult PostEditMouseOver(EventObject* event);
  virtual HookResult PostEditMouseOut(EventObject* event);
  virtual HookResult PostEditMouseDown(EventObject* event);
  virtual HookResult PostEditMouseUp(EventObject* event);
  virtual HookResult PostEditClick(EventObject* event);
  virtual HookResult PostEditKeyDown(EventObject* event);
  virtual HookResult PostEditDblClick(EventObject* event);
  virtual HookResult PostEditKeyPress(EventObject* event);
  virtual HookResult NotifyEditMouseMove(EventObject* event);
  virtual HookResult NotifyEditMouseOver(EventObject* event);
  virtual HookResult NotifyEditMouseOut(EventObject* event);
  virtual HookResult NotifyEditMouseDown(EventObject* event);
  virtual HookResult NotifyEditMouseUp(EventObject* event);
  virtual HookResult NotifyEditClick(EventObject* event);
  virtual HookResult NotifyEditDblClick(EventObject* event);
  virtual HookResult NotifyEditKeyDown(EventObject* event);
  virtual HookResult NotifyEditKeyUp(EventObject* event);
  virtual HookResult NotifyEditKeyPress(EventObject* event);
  virtual HookResult NotifyEditContextMenu(EventObject* event);
  /// Ctrl+Z and Ctrl+Y (without Alt) undo and redo in the page document and
  /// answer Handled, in a read-only view too. Other key-downs are tracked
  /// (`TrackKeyDown`) and answer Continue, so the component handles them.
  virtual HookResult EditTranslateAccelerator(DISPID dispid, EventObject* event);

  // -- Commands and events --------------------------------------------------------------

  /// queryCommandValue(name) succeeded and is on (true, or a non-zero number).
  BOOL QueryCommandValueFlag(std::string_view name);
  /// A command value that says "on": true, or a non-zero number.
  static bool IsCommandValueOn(const tellmar::htmledit::CommandValue& value);
  /// queryCommandValue(name) succeeded; its value in `value`.
  BOOL QueryCommandValue(std::string_view name, tellmar::htmledit::CommandValue* value);
  /// The command's status is latched (on at the selection).
  BOOL IsCommandLatched(std::uint32_t commandId);
  /// Cancels the current event (its returnValue becomes false).
  void CancelEvent();

  // -- Ranges, pointers and elements ------------------------------------------------------

  /// The selection's text range (none for an element selected as a unit).
  BOOL GetSelectionRange(std::optional<TextRange>& range);
  /// A range over the body, collapsed to its start.
  BOOL CreateBodyRange(std::optional<TextRange>& range);
  /// The first BASE element of the head.
  BOOL GetBaseElement(ElementPtr& element);
  /// The selection spans something: its two ends differ.
  BOOL HasSelection();
  /// The selection's ends (equal for a caret); FALSE when nothing is
  /// selected and there is no caret. Both pointers are unpositioned first.
  BOOL GetSelectionPointers(MarkupPointer& start, MarkupPointer& end);
  /// Takes the hidden marker elements out of the design HTML and leaves the
  /// pointers where they stood: at the caret marker (start and end), or at
  /// the selection markers. With `*probe` TRUE on entry and a caret marker,
  /// `end` then steps right over element boundaries to what follows the
  /// caret: text, an element without content, or a P, DIV or BR boundary
  /// sets `*probe` TRUE; the end of the document leaves it FALSE. TRUE when
  /// both pointers are positioned.
  BOOL ExtractMarkerSpans(MarkupPointer& start, MarkupPointer& end, BOOL* probe);
  /// Puts the caret at `pointer` in `direction`, scrolls it into view and
  /// makes it the selection; a placeholder element with id "temp" right
  /// after it goes away.
  BOOL MoveCaretToPointer(const MarkupPointer& pointer, tellmar::htmledit::CaretDirection direction);
  /// Selects what lies between the two pointers.
  void SelectBetweenPointers(const MarkupPointer& start, const MarkupPointer& end);
  static BOOL IsPointerPositioned(const MarkupPointer* pointer);
  static BOOL ArePointersEqual(const MarkupPointer* a, const MarkupPointer* b);
  /// The attribute's value (name without case), replacing `value`; FALSE
  /// when the element has no such attribute.
  static BOOL GetAttributeText(const Element* element, std::string_view name, std::string& value);
  /// The class attribute is exactly `name`.
  static BOOL HasClassName(const Element* element, std::string_view name);
  /// The event's point lies outside the window's client area, where the
  /// page is shown (a scroll bar's place); FALSE without a window.
  BOOL IsOutsideBodyClientArea(const EventObject* event);
  /// The previous or next sibling node, when it is an element.
  static BOOL GetPreviousSiblingElement(const Element* element, ElementPtr& previous);
  static BOOL GetNextSiblingElement(const Element* element, ElementPtr& next);
  /// Both siblings must be elements.
  static BOOL GetSiblingElements(const Element* element, ElementPtr& previous, ElementPtr& next);

  /// A markup pointer of the derived views, unpositioned for each loaded document.
  MarkupPointer& GetMarkupPointer() { return markupPointer_; }
  /// The window that shows the view (not owned), or null.
  IHtmlViewWindow* GetWindow() const { return window_; }

 private:
  friend class CViewEditDesigner;

  // IDocumentEventSink
  void OnDocumentEvent(std::int32_t dispid, EventObject& event) override;
  // IEditorSeam
  bool ExecEditCommand(std::string_view name) override;
  bool IsCommandOn(std::string_view name) override;
  std::optional<bool> HasSelectedContent() override;
  std::optional<EditSpan> GetSelectionSpan() override;
  std::optional<EditSpan> GetEditableSpan() override;
  std::optional<EditSpan> FindTextFrom(std::string_view text, long from, unsigned flags) override;
  std::optional<long> ReplaceSpan(const EditSpan& span, std::string_view text) override;
  bool SelectSpan(const EditSpan& span) override;

  // What the designer routes besides the hooks: characters typed without a
  // key-down (an input method's) still mark the content changed.
  void NoteKeyPress(const EventObject& event);

  tellmar::htmledit::HtmlEditor* editor_ = nullptr;
  IHtmlViewWindow* window_ = nullptr;
  CViewEditDesigner designer_;
  MarkupPointer markupPointer_;
};
