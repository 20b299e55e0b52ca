// The window manager's frame sizes, learned through a frame that is never shown.
#include "ui/wx/FrameExtents.h"

#include <wx/frame.h>

#include <dlfcn.h>

namespace tellmar::ui {

namespace {

// Whether the toolkit will ask the window manager for the frame's extents
// before it shows a window (as it does): on X11, when the window manager
// says it answers. GDK's own calls, looked up in the library the toolkit
// loaded.
bool ToolkitAsksWindowManager() {
  using GetScreen = void* (*)();
  using GetType = unsigned long (*)();
  using IsA = int (*)(void*, unsigned long);
  using Intern = void* (*)(const char*);
  using Supports = int (*)(void*, void*);
  const auto symbol = [](const char* name) { return ::dlsym(RTLD_DEFAULT, name); };
  auto* getScreen = reinterpret_cast<GetScreen>(symbol("gdk_screen_get_default"));
  auto* x11ScreenType = reinterpret_cast<GetType>(symbol("gdk_x11_screen_get_type"));
  auto* isA = reinterpret_cast<IsA>(symbol("g_type_check_instance_is_a"));
  auto* intern = reinterpret_cast<Intern>(symbol("gdk_atom_intern_static_string"));
  auto* supports = reinterpret_cast<Supports>(symbol("gdk_x11_screen_supports_net_wm_hint"));
  if (!getScreen || !x11ScreenType || !isA || !intern || !supports) return true;  // ask anyway
  void* screen = getScreen();
  if (screen == nullptr || !isA(screen, x11ScreenType())) return false;
  return supports(screen, intern("_NET_REQUEST_FRAME_EXTENTS")) != 0;
}

}  // namespace

CFrameExtentsProbe::CFrameExtentsProbe() {
  // Nothing to learn where the toolkit shows windows in one step.
  if (!ToolkitAsksWindowManager()) {
    answer_.Done();
    return;
  }
  // The main window's kind of frame (the toolkit keeps the sizes per kind),
  // far off the screen.
  probe_ = new wxFrame(nullptr, wxID_ANY, wxString(), wxPoint(-4000, -4000), wxSize(160, 120));
  // The toolkit tells the frame its size once it knows the frame's extents;
  // without a window manager it does so while the frame is shown.
  probe_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    answer_.Done();
  });
  // Shown, the toolkit asks the window manager; hidden before the answer
  // comes, the frame is never mapped.
  probe_->Show();
  probe_->Hide();
}

CFrameExtentsProbe::~CFrameExtentsProbe() {
  if (probe_ != nullptr) probe_->Destroy();
}

bool CFrameExtentsProbe::Wait(std::chrono::milliseconds limit) { return answer_.Run(limit); }

}  // namespace tellmar::ui
