// Telling when GTK restyles a window: its widget's "style-updated" signal.
#include "ui/wx/StyleWatch.h"

#include <glib-object.h>

#include <utility>

namespace tellmar::ui {

CStyleWatch::CStyleWatch(wxWindow& window, std::function<void()> restyled)
    : widget_(window.GetHandle()), restyled_(std::move(restyled)) {
  if (widget_ == nullptr) return;
  handler_ = g_signal_connect(widget_, "style-updated", G_CALLBACK(&CStyleWatch::OnStyleUpdated), this);
}

CStyleWatch::~CStyleWatch() {
  if (handler_ != 0) g_signal_handler_disconnect(widget_, handler_);
}

void CStyleWatch::OnStyleUpdated(void* /*widget*/, void* watch) { static_cast<CStyleWatch*>(watch)->restyled_(); }

}  // namespace tellmar::ui
