// The edit-designer and document-event interfaces through which a view takes part in editing.
#pragma once

#include <cstdint>

#include "htmledit/Events.h"

namespace tellmar::htmledit {

/// What a designer hook answers: Handled stops the component's own handling
/// (and the designers after this one); Continue lets it go on.
enum class HookResult { Handled, Continue };

/// An edit designer: hooked into every key and mouse event the editor
/// handles, synchronously, so that it can refuse or replace the default on
/// the spot. For each event the editor calls, in order:
/// TranslateAccelerator (keydown only), PreHandleEvent, then the document's
/// event handlers, the default action, PostHandleEvent, and always
/// PostEditorEventNotify. Handled from TranslateAccelerator or
/// PreHandleEvent skips the document event, the default and PostHandleEvent.
/// Designers belong to the loaded document: a new load drops them.
class IEditDesigner {
 public:
  virtual HookResult PreHandleEvent(std::int32_t dispid, EventObject& event) = 0;
  virtual HookResult PostHandleEvent(std::int32_t dispid, EventObject& event) = 0;
  virtual HookResult TranslateAccelerator(std::int32_t dispid, EventObject& event) = 0;
  virtual HookResult PostEditorEventNotify(std::int32_t dispid, EventObject& event) = 0;

 protected:
  ~IEditDesigner() = default;
};

/// A receiver of the document's events (the DOM events, readystatechange,
/// selectionchange, the drag and clipboard events). Setting the event's
/// returnValue to false cancels the default action.
class IDocumentEventSink {
 public:
  virtual void OnDocumentEvent(std::int32_t dispid, EventObject& event) = 0;

 protected:
  ~IDocumentEventSink() = default;
};

}  // namespace tellmar::htmledit
