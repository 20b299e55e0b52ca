// The editing component: a document with its selection, input handling, commands, events and designers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "htmledit/Commands.h"
#include "htmledit/Document.h"
#include "htmledit/EditDesigner.h"
#include "htmledit/EditHost.h"
#include "htmledit/Events.h"
#include "htmledit/LayoutView.h"
#include "htmledit/MarkupServices.h"
#include "htmledit/Selection.h"
#include "htmledit/TextRange.h"

namespace tellmar::htmledit {

class EditActions;

/// One editing component: it owns the document, the selection and the caret,
/// turns the widget's key and mouse input into events for the designers and
/// the document's event handlers and into default editing actions, and runs
/// commands by name and by id. No script runs and nothing is fetched: loaded
/// text is only parsed. Edits made by the user and by commands are undoable
/// through the component's own history.
class HtmlEditor {
 public:
  explicit HtmlEditor(IEditHost& host);
  ~HtmlEditor();
  HtmlEditor(const HtmlEditor&) = delete;
  HtmlEditor& operator=(const HtmlEditor&) = delete;

  // --- Loading -----------------------------------------------------------------
  /// Loads design text (XHTML parsed as XML, HTML as the fallback). The
  /// document is there at once; readyState becomes "complete", with the
  /// readystatechange event, on the next turn of the host's event loop.
  /// Designers are dropped: they belong to the previous document.
  Status LoadXml(std::string_view text);
  /// Loads HTML text with the HTML parser, otherwise as LoadXml.
  Status LoadHtml(std::string_view text);
  /// As LoadXml, with no fallback: a text that is not well-formed is
  /// refused (ErrorKind::Parse) and the document stays as it was.
  Status LoadWellFormedXml(std::string_view text);
  /// "loading" until the completion task ran, then "complete".
  const std::string& ReadyState() const { return readyState_; }
  bool IsComplete() const { return readyState_ == "complete"; }

  // --- Object model ------------------------------------------------------------
  Document& GetDocument() { return doc_; }
  Selection& GetSelection() { return selection_; }
  Caret& GetCaret() { return caret_; }
  MarkupServices& Markup() { return markup_; }
  /// body.createTextRange(): a range over the body's content.
  TextRange CreateBodyRange();
  /// The event being handled (window.event), or null between events.
  EventObject* CurrentEvent() { return events_.empty() ? nullptr : events_.back(); }
  /// The stream position at a point of the view (-1 without a layout).
  long PositionAtPoint(int clientX, int clientY) const;
  /// The client box of an element (zero without a layout).
  ClientRect ElementClientRect(const Element& element) const;
  /// element.focus(): puts the caret into the element (unless it is in it
  /// already) and asks the host for the focus.
  void Focus(const Element& element);
  /// window.clipboardData: the clipboard's "Text" (or our "Html") data.
  std::optional<std::string> GetClipboardData(std::string_view format);
  /// The local files on the clipboard.
  std::vector<std::string> GetClipboardFiles() { return host_.GetClipboardFiles(); }
  /// Puts text on the clipboard ("Text" only); false for other formats.
  bool SetClipboardData(std::string_view format, const std::string& value);

  // --- Designers, event handlers and the layout ------------------------------------
  void AddDesigner(IEditDesigner* designer);
  void RemoveDesigner(IEditDesigner* designer);
  void AddEventSink(IDocumentEventSink* sink);
  void RemoveEventSink(IDocumentEventSink* sink);
  /// The layout that answers hit tests and line moves (not owned; null for none).
  void SetLayout(ILayoutView* layout) { layout_ = layout; }

  // --- Input from the widget -------------------------------------------------------
  /// A key went down. Returns true when the editor or a designer used it.
  bool KeyDown(int keyCode, Modifiers modifiers);
  /// A character was typed (Enter is 13). Returns true when it was used.
  bool KeyPress(char32_t character, Modifiers modifiers);
  void KeyUp(int keyCode, Modifiers modifiers);
  bool MouseDown(const MouseInput& input);
  void MouseUp(const MouseInput& input);
  void MouseMove(const MouseInput& input);
  void Click(const MouseInput& input);
  void DblClick(const MouseInput& input);
  void MouseOver(const MouseInput& input);
  void MouseOut(const MouseInput& input);
  /// The context-menu request; true when nobody cancelled it (the host may
  /// then show its own menu).
  bool ContextMenu(const MouseInput& input);
  /// The user starts dragging the selection: `data` is filled with its text
  /// and HTML; false when there is nothing to drag or dragstart was cancelled.
  bool DragStart(DataTransfer& data, const MouseInput& input);
  /// The drag that DragStart began is over (dropped or not).
  void DragEnd(DataTransfer& data, const MouseInput& input);
  /// Drag and drop onto the editor; each returns true when the drop (or the
  /// drag over) is accepted. A drop that nobody cancelled inserts the data;
  /// when it came from this editor's own drag with dropEffect "move", the
  /// dragged content leaves its old place in the same undo step.
  bool DragEnter(DataTransfer& data, const MouseInput& input);
  bool DragOver(DataTransfer& data, const MouseInput& input);
  void DragLeave(DataTransfer& data, const MouseInput& input);
  bool Drop(DataTransfer& data, const MouseInput& input);
  /// The editor got the keyboard focus: the activate event, and a caret at
  /// the start of the editable text when there was none.
  void Activated();

  // --- Commands ----------------------------------------------------------------------
  /// execCommand: names compare without case ("Bold", "FontSize", ...).
  Status ExecCommand(std::string_view name, const CommandValue& value = {});
  /// queryCommandValue; an error for unknown commands.
  Result<CommandValue> QueryCommandValue(std::string_view name);
  /// The status of a command by name.
  CommandState QueryCommandStatus(std::string_view name);
  /// The same by numeric id (the command group's ids, see Commands.h).
  Status Exec(std::uint32_t id, const CommandValue& value = {});
  CommandState QueryStatus(std::uint32_t id);

  // --- Undo ---------------------------------------------------------------------------
  bool CanUndo() const { return doc_.History().CanUndo(); }
  bool CanRedo() const { return doc_.History().CanRedo(); }
  bool Undo();
  bool Redo();

  /// How many times a command's state looked for the alignment of the
  /// block at the selection (tests).
  long AlignmentLookups() const { return alignmentLookups_; }

  // --- Options set through commands ------------------------------------------------------
  bool RespectsVisibility() const { return respectVisibility_; }
  bool DetectsUrls() const { return autoUrlDetect_; }

 private:
  friend class EditScope;

  enum class Reading { Xml, Html, WellFormedXml };
  Status Load(std::string_view text, Reading reading);
  // The event chain: designers, document handlers, default action, post, notify.
  bool Dispatch(std::int32_t dispid, EventObject& event, bool translateAccelerator,
                const std::function<bool()>& defaultAction);
  void Fire(std::int32_t dispid, EventObject& event);
  EventObject MakeMouseEvent(std::int32_t dispid, const MouseInput& input);
  EventObject MakeKeyEvent(std::int32_t dispid, int keyCode, Modifiers modifiers);
  void SelectionChanged();
  void BeginAction(UndoKind kind);
  void EndAction();
  /// Runs an edit as one undo step, with one selectionchange at its end.
  bool RunEdit(UndoKind kind, const std::function<bool()>& edit);
  /// Where a press, a drag or a drop at the input's point puts the caret:
  /// the nearest caret place, beside a unit it hit-tests into (a click past
  /// a line that ends in a link comes after the link); -1 without a layout.
  long CaretPositionAtPoint(const MouseInput& input) const;
  long DropPosition(const MouseInput& input) const;
  bool MoveCaret(int keyCode, bool shift, bool ctrl);
  Status RunCommand(int command, const CommandValue& value);
  CommandState StatusOf(int command);
  Result<CommandValue> ValueOf(int command);
  bool Toggle(int command);
  // The alignment of the block at `cp`: the three justify commands' states
  // ask it in each round of command states, where it is looked for once.
  const std::string& AlignmentOf(long cp);

  // Default actions.
  bool DefaultKeyDown(const EventObject& event);
  bool DefaultKeyPress(const EventObject& event);
  bool DefaultMouseDown(const EventObject& event, const MouseInput& input);
  bool DefaultDrop(DataTransfer& data, const MouseInput& input);
  bool ClipboardCommand(std::int32_t dispid);

  IEditHost& host_;
  Document doc_;
  Selection selection_;
  Caret caret_;
  MarkupServices markup_;
  std::unique_ptr<EditActions> actions_;
  ILayoutView* layout_ = nullptr;
  std::vector<IEditDesigner*> designers_;
  std::vector<IDocumentEventSink*> sinks_;
  std::vector<EventObject*> events_;
  std::unique_ptr<TextRange> dragSource_;
  std::string readyState_ = "uninitialized";
  std::shared_ptr<int> loadTicket_;
  int actionDepth_ = 0;
  SelectionMark actionStart_;
  bool selectionPending_ = false;
  bool mouseSelecting_ = false;
  bool respectVisibility_ = true;
  bool autoUrlDetect_ = false;
  // The last alignment found, with what it depends on: the page's
  // generation, its rendering answers and the place.
  struct AlignmentFound {
    unsigned long generation = 0;
    const IElementStyle* style = nullptr;
    long at = -1;
    std::string value;
  };
  std::optional<AlignmentFound> alignment_;
  long alignmentLookups_ = 0;
};

}  // namespace tellmar::htmledit
