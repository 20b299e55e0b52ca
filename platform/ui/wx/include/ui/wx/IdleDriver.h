// The application's idle processing on wxWidgets: the idle count of each idle period and the documents' idle work.
#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>

#include <functional>

#include "ui/IdleCounter.h"

namespace tellmar::ui {

/// Drives the documents from the application's idle events. It watches every
/// event the program dispatches: any that is not part of idle processing
/// (idle, update-UI and paint events are) ends the idle period. Each idle
/// event of the application takes the next count; from the count of
/// kDocumentIdleCount on `documents` runs, and more idle events are asked
/// for while the count is below it or `documents` says work remains.
///
/// One driver at a time, made after the application object and destroyed
/// before it; user-interface thread only.
class CIdleDriver : public wxEventFilter {
 public:
  /// Runs every open document's idle work; TRUE while any has work left.
  using DocumentsIdle = std::function<BOOL()>;

  explicit CIdleDriver(DocumentsIdle documents);
  ~CIdleDriver() override;
  CIdleDriver(const CIdleDriver&) = delete;
  CIdleDriver& operator=(const CIdleDriver&) = delete;

  int FilterEvent(wxEvent& event) override;
  const CIdleCounter& GetCounter() const { return counter_; }

 private:
  void OnIdle(wxIdleEvent& event);

  DocumentsIdle documents_;
  CIdleCounter counter_;
  wxEvtHandler* app_ = nullptr;
};

/// True for the events that belong to idle processing and so leave the idle
/// count alone: idle, update-UI and painting.
bool IsIdleProcessingEvent(wxEventType type);

}  // namespace tellmar::ui
