// The timer that blinks an editor's caret, as the desktop asks.
#include "htmledit/wx/CaretBlinkTimer.h"

#include <wx/timer.h>

#include <algorithm>

#ifdef __WXGTK__
#include <dlfcn.h>
#include <glib-object.h>
#include <glib.h>
#endif

namespace tellmar::htmledit {

namespace {

#ifdef __WXGTK__
// The toolkit's settings object, looked up in the library it loaded (its
// headers are not needed for one call).
GObject* ToolkitSettings() {
  using Getter = GObject* (*)();
  static const auto get = reinterpret_cast<Getter>(::dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
  return get != nullptr ? get() : nullptr;
}

// One integer or boolean setting, or `fallback` where the toolkit has none.
int SettingOr(GObject* settings, const char* name, int fallback) {
  if (g_object_class_find_property(G_OBJECT_GET_CLASS(settings), name) == nullptr) return fallback;
  gint value = fallback;  // a gboolean is a gint too
  g_object_get(settings, name, &value, nullptr);
  return value;
}
#else
class BlinkWxTimer final : public wxTimer {
 public:
  explicit BlinkWxTimer(std::function<void()> tick) : tick_(std::move(tick)) {}
  void Notify() override { tick_(); }

 private:
  std::function<void()> tick_;
};
#endif

}  // namespace

CaretBlinkSettings DesktopCaretBlink() {
  CaretBlinkSettings settings;
#ifdef __WXGTK__
  if (GObject* toolkit = ToolkitSettings()) {
    settings.blinks = SettingOr(toolkit, "gtk-cursor-blink", 1) != 0;
    settings.cycleMs = SettingOr(toolkit, "gtk-cursor-blink-time", settings.cycleMs);
    const int seconds = SettingOr(toolkit, "gtk-cursor-blink-timeout", settings.timeoutMs / 1000);
    // Beyond a day is never.
    settings.timeoutMs = seconds > 0 && seconds < 86400 ? seconds * 1000 : 0;
  }
#endif
  return settings;
}

CaretBlinkTimer::CaretBlinkTimer(std::function<void(bool shown)> blink) : blink_(std::move(blink)) {}

CaretBlinkTimer::~CaretBlinkTimer() { Stop(); }

void CaretBlinkTimer::Start(const CaretBlinkSettings& settings) {
  Disarm();
  settings_ = settings;
  started_ = std::chrono::steady_clock::now();
  running_ = true;
  shown_ = true;
  if (settings_.blinks) Arm(settings_.cycleMs * 2 / 3);
}

void CaretBlinkTimer::Stop() {
  Disarm();
  running_ = false;
}

bool CaretBlinkTimer::IsBlinking() const { return source_ != 0 || (timer_ && timer_->IsRunning()); }

void CaretBlinkTimer::Tick() {
  shown_ = !shown_;
  const bool settled = shown_ && settings_.timeoutMs > 0 &&
                       std::chrono::steady_clock::now() - started_ >= std::chrono::milliseconds(settings_.timeoutMs);
  // Armed afresh before the call, which may start or stop the timer itself.
  source_ = 0;
  if (!settled) Arm(shown_ ? settings_.cycleMs * 2 / 3 : settings_.cycleMs / 3);
  blink_(shown_);
}

void CaretBlinkTimer::Arm(int milliseconds) {
  milliseconds = std::max(milliseconds, 1);
#ifdef __WXGTK__
  source_ = g_timeout_add(
      static_cast<guint>(milliseconds),
      [](gpointer timer) -> gboolean {
        static_cast<CaretBlinkTimer*>(timer)->Tick();
        return G_SOURCE_REMOVE;  // each phase arms its own
      },
      this);
#else
  if (!timer_) timer_ = std::make_unique<BlinkWxTimer>([this] { Tick(); });
  timer_->StartOnce(milliseconds);
#endif
}

void CaretBlinkTimer::Disarm() {
  if (source_ != 0) {
#ifdef __WXGTK__
    g_source_remove(source_);
#endif
    source_ = 0;
  }
  if (timer_) timer_->Stop();
}

}  // namespace tellmar::htmledit
