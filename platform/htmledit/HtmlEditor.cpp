// The editing component: loading, the object model, the event chain and undo.
#include "htmledit/HtmlEditor.h"

#include <algorithm>

#include "CaretMotion.h"
#include "EditActions.h"

namespace tellmar::htmledit {

// Keeps one editable document together with its selection, listeners and undo history. A load
// swaps the content, makes sure that html, head and body exist, and reports completion later
// through a task posted to the host. Dispatch offers an event to the designers, then to the sinks,
// then to a default action, while Fire goes to the sinks alone. Edits run between BeginAction and
// EndAction, which may nest; selection events raised meanwhile are held back and sent as one when
// the outermost action ends.
HtmlEditor::HtmlEditor(IEditHost& host)
    : host_(host),
      selection_(doc_),
      caret_(selection_, [this] { host_.ScrollCaretIntoView(); }),
      markup_(doc_),
      actions_(std::make_unique<EditActions>(doc_, selection_)) {
  selection_.SetChangeListener([this] { SelectionChanged(); });
}

HtmlEditor::~HtmlEditor() = default;

// --- Loading ---------------------------------------------------------------------

Status HtmlEditor::LoadXml(std::string_view text) { return Load(text, Reading::Xml); }
Status HtmlEditor::LoadHtml(std::string_view text) { return Load(text, Reading::Html); }
Status HtmlEditor::LoadWellFormedXml(std::string_view text) { return Load(text, Reading::WellFormedXml); }

Status HtmlEditor::Load(std::string_view text, Reading reading) {
  Status status = reading == Reading::Html  ? doc_.LoadHtml(text)
                  : reading == Reading::Xml ? doc_.LoadXml(text)
                                            : doc_.LoadWellFormedXml(text);
  // A failed read returns before any editor state is touched, so the ready state, designers and
  // pending actions of the former document stay in force.
  if (!status.ok()) return status;
  readyState_ = "loading";  // before any event of the new document goes out
  // Designers belong to the document that was loaded when they were added.
  designers_.clear();
  dragSource_.reset();
  actions_->ClearPending();
  // Every document has html, head and body, whatever the text held.
  ElementPtr html = doc_.DocumentElement();
  if (!html) {
    html = doc_.CreateElement("html");
    doc_.InsertNode(doc_.Root(), doc_.Root().Children().size(), html);
  }
  // An added body goes last and an added head goes to index 0, so the head precedes the body
  // whichever of the two had to be made.
  if (!doc_.Body()) doc_.InsertNode(*html, html->Children().size(), doc_.CreateElement("body"));
  if (!doc_.Head()) doc_.InsertNode(*html, 0, doc_.CreateElement("head"));
  // Cleared only after the skeleton is complete, so that undo cannot step back into the load or
  // take html, head or body away again.
  doc_.History().Clear();
  selection_.Empty();

  // Replacing the ticket drops the last strong reference to the previous one, so a completion task
  // still waiting from an earlier load finds it expired. Two loads in quick succession therefore
  // announce one completion.
  loadTicket_ = std::make_shared<int>(0);
  // The task must hold the ticket weakly. A strong copy would keep it alive and the test for
  // expiry could not succeed.
  std::weak_ptr<int> ticket = loadTicket_;
  host_.PostTask([this, ticket] {
    if (ticket.expired()) return;  // a later load, or the editor is gone
    // Set before the event goes out, so a sink that asks for the state while handling it already
    // sees the new value.
    readyState_ = "complete";
    EventObject event;
    event.type = dispid::kReadyStateChange;
    Fire(dispid::kReadyStateChange, event);
  });
  return Status::Ok();
}

// --- Object model -------------------------------------------------------------------

TextRange HtmlEditor::CreateBodyRange() {
  ElementPtr body = doc_.Body();
  if (!body) return TextRange(doc_, 0, &selection_);
  return TextRange::OverElement(*body, &selection_);
}

long HtmlEditor::PositionAtPoint(int clientX, int clientY) const {
  return layout_ ? layout_->PositionAtPoint(clientX, clientY) : -1;
}

ClientRect HtmlEditor::ElementClientRect(const Element& element) const {
  return layout_ ? layout_->ElementClientRect(element) : ClientRect{};
}

void HtmlEditor::Focus(const Element& element) {
  const long begin = doc_.BeginCp(element);
  if (begin < 0) return;
  const long caret = selection_.CaretPosition();
  // The begin position lies before the start tag and the end position after the end tag, so both
  // bounds are exclusive. For an element from 5 to 9 the caret is inside at 6, 7 or 8, and
  // otherwise it is set to 6.
  const bool inside = caret > begin && caret < doc_.EndCp(element);
  if (!inside && !element.IsNoScope()) selection_.SetCaret(begin + 1);
  host_.RequestFocus();
}

std::optional<std::string> HtmlEditor::GetClipboardData(std::string_view format) {
  // The empty entry lets DataTransfer itself decide which format a name stands for: what was
  // stored under the caller's name is looked up again under the two known names.
  DataTransfer probe;
  probe.SetData(format, "");
  if (probe.GetData("Text")) return host_.GetClipboardText();
  if (probe.GetData("Html")) return host_.GetClipboardHtml();
  return std::nullopt;
}

bool HtmlEditor::SetClipboardData(std::string_view format, const std::string& value) {
  DataTransfer probe;
  probe.SetData(format, "");
  // Only names that mean text can be written. Any other format, HTML included, returns false and
  // leaves the clipboard as it was.
  if (!probe.GetData("Text")) return false;
  host_.SetClipboard(value, std::string());
  return true;
}

// --- Designers and handlers ------------------------------------------------------------

void HtmlEditor::AddDesigner(IEditDesigner* designer) {
  // Null and duplicates are ignored, so a designer gets each hook once per event. The list holds
  // plain pointers, so a designer must be removed before it is destroyed, unless a load has
  // already cleared the list.
  if (designer && std::find(designers_.begin(), designers_.end(), designer) == designers_.end()) {
    designers_.push_back(designer);
  }
}

void HtmlEditor::RemoveDesigner(IEditDesigner* designer) {
  designers_.erase(std::remove(designers_.begin(), designers_.end(), designer), designers_.end());
}

void HtmlEditor::AddEventSink(IDocumentEventSink* sink) {
  if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) sinks_.push_back(sink);
}

void HtmlEditor::RemoveEventSink(IDocumentEventSink* sink) {
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

// The stack of events holds pointers to objects owned by the callers. A handler may cause another
// event, which is pushed on top and popped before this one goes on.
void HtmlEditor::Fire(std::int32_t id, EventObject& event) {
  events_.push_back(&event);
  const auto sinks = sinks_;  // a handler may remove itself
  for (IDocumentEventSink* sink : sinks) {
    // A sink removed by an earlier handler is skipped, because it may no longer exist. One added
    // meanwhile is not in the copy and waits for the next event.
    if (std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end()) sink->OnDocumentEvent(id, event);
  }
  events_.pop_back();
}

// Returns true when a designer handled the event, a sink cancelled it or the default action
// reports that it used it. A designer that handles it in either of the first two rounds keeps it
// from the sinks, the default action and the post-handle round, but not from the final
// notification.
bool HtmlEditor::Dispatch(std::int32_t id, EventObject& event, bool translateAccelerator,
                          const std::function<bool()>& defaultAction) {
  events_.push_back(&event);
  const auto designers = designers_;  // a hook may add or remove designers
  const auto live = [this](IEditDesigner* d) {
    return std::find(designers_.begin(), designers_.end(), d) != designers_.end();
  };
  bool handled = false;
  if (translateAccelerator) {
    for (IEditDesigner* d : designers) {
      if (live(d) && d->TranslateAccelerator(id, event) == HookResult::Handled) {
        handled = true;
        break;
      }
    }
  }
  if (!handled) {
    for (IEditDesigner* d : designers) {
      if (live(d) && d->PreHandleEvent(id, event) == HookResult::Handled) {
        handled = true;
        break;
      }
    }
  }
  bool used = handled;
  if (!handled) {
    Fire(id, event);
    // Cancelling suppresses the default action only; the post-handle round below still runs.
    if (event.IsCancelled()) {
      used = true;
    } else if (defaultAction) {
      used = defaultAction();
    }
    for (IEditDesigner* d : designers) {
      // Handled stops the remaining designers of this round but does not alter the result, which
      // was settled above.
      if (live(d) && d->PostHandleEvent(id, event) == HookResult::Handled) break;
    }
  }
  for (IEditDesigner* d : designers) {
    if (live(d)) d->PostEditorEventNotify(id, event);
  }
  events_.pop_back();
  return used;
}

// --- Edits, undo and the selection event -------------------------------------------------

void HtmlEditor::SelectionChanged() {
  // Within an action the change is only noted, so an edit that moves the selection several times
  // leads to one event.
  if (actionDepth_ > 0) {
    selectionPending_ = true;
    return;
  }
  EventObject event;
  event.type = dispid::kSelectionChange;
  event.srcElement = doc_.Body();
  Fire(dispid::kSelectionChange, event);
}

void HtmlEditor::BeginAction(UndoKind kind) {
  // Only the outermost call records the starting selection; a nested one must not overwrite it, or
  // EndAction would compare with a halfway state.
  if (actionDepth_++ == 0) {
    actionStart_ = selection_.Mark();
    selectionPending_ = false;
  }
  // Nested calls open a history unit too, since each EndAction closes one whatever the depth.
  doc_.History().BeginUnit(kind, selection_.Mark());
}

void HtmlEditor::EndAction() {
  doc_.History().EndUnit(selection_.Mark());
  if (--actionDepth_ > 0) return;
  // The comparison catches a selection that differs although the listener did not report it. The
  // depth is already zero here, so the call below sends the event instead of deferring it again.
  if (selectionPending_ || selection_.Mark() != actionStart_) {
    selectionPending_ = false;
    SelectionChanged();
  }
}

bool HtmlEditor::RunEdit(UndoKind kind, const std::function<bool()>& edit) {
  BeginAction(kind);
  const bool changed = edit();
  EndAction();
  // Any other kind of edit ends the current typing run; typing itself leaves it open.
  if (kind != UndoKind::Typing) doc_.History().BreakTyping();
  return changed;
}

bool HtmlEditor::Undo() {
  const auto mark = doc_.History().Undo();
  // No mark means there was nothing to undo, and the selection stays where it is.
  if (!mark) return false;
  selection_.Restore(*mark);
  return true;
}

bool HtmlEditor::Redo() {
  const auto mark = doc_.History().Redo();
  if (!mark) return false;
  selection_.Restore(*mark);
  return true;
}

}  // namespace tellmar::htmledit
