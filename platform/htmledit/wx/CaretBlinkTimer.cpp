// The timer that blinks an editor's caret.
#include "htmledit/wx/CaretBlinkTimer.h"

#include <wx/timer.h>

#ifdef __WXGTK__
#include <glib.h>
#endif

namespace tellmar::htmledit {

namespace {

#ifdef __WXGTK__
gboolean BlinkTick(gpointer timer) {
  (*static_cast<std::function<void()>*>(timer))();
  return G_SOURCE_CONTINUE;
}
#else
class BlinkWxTimer final : public wxTimer {
 public:
  explicit BlinkWxTimer(std::function<void()>& blink) : blink_(blink) {}
  void Notify() override { blink_(); }

 private:
  std::function<void()>& blink_;
};
#endif

}  // namespace

CaretBlinkTimer::CaretBlinkTimer(std::function<void()> blink) : blink_(std::move(blink)) {}

CaretBlinkTimer::~CaretBlinkTimer() { Stop(); }

void CaretBlinkTimer::Start(int milliseconds) {
  Stop();
#ifdef __WXGTK__
  source_ = g_timeout_add(static_cast<guint>(milliseconds), &BlinkTick, &blink_);
#else
  if (!timer_) timer_ = std::make_unique<BlinkWxTimer>(blink_);
  timer_->Start(milliseconds);
#endif
}

void CaretBlinkTimer::Stop() {
  if (source_ != 0) {
#ifdef __WXGTK__
    g_source_remove(source_);
#endif
    source_ = 0;
  }
  if (timer_) timer_->Stop();
}

bool CaretBlinkTimer::IsRunning() const { return source_ != 0 || (timer_ && timer_->IsRunning()); }

}  // namespace tellmar::htmledit
