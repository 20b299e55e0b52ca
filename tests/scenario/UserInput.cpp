#include "UserInput.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdlib>
#include <thread>

#include "ChildProcess.h"
#include "TestTime.h"

using namespace std::chrono_literals;

namespace tellmar::scenario {

bool UserInput::Run(std::vector<std::string> args) {
  args.insert(args.begin(), "/usr/bin/xdotool");
  test::ChildProcess xdotool;
  if (!xdotool.Start(args)) return false;
  const auto status = xdotool.Wait(test::Scaled(30s));
  return status && *status == 0;
}

bool UserInput::Key(const std::string& keys) { return Run({"key", "--delay", "40", keys}); }

bool UserInput::Keys(const std::vector<std::string>& keys) {
  std::vector<std::string> args{"key", "--delay", "60"};
  args.insert(args.end(), keys.begin(), keys.end());
  return Run(args);
}

bool UserInput::Type(const std::string& text) { return Run({"type", "--delay", "30", "--", text}); }

UserInput::~UserInput() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

void* UserInput::Connection() {
  if (!display_) display_ = XOpenDisplay(nullptr);
  return display_;
}

bool UserInput::Paste(const std::string& text) {
  auto* dpy = static_cast<Display*>(Connection());
  if (!dpy) return false;
  if (!clipboard_) clipboard_ = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
  XSetSelectionOwner(dpy, clipboard, clipboard_, CurrentTime);
  // A round trip: the server has made us the owner before the key reaches the program.
  if (XGetSelectionOwner(dpy, clipboard) != clipboard_) return false;
  // xdotool only sends the keys; the program asks for the text afterwards.
  const bool pasted = Key("ctrl+v") && HandOver(text);
  if (XGetSelectionOwner(dpy, clipboard) == clipboard_) XSetSelectionOwner(dpy, clipboard, None, CurrentTime);
  XSync(dpy, False);
  return pasted;
}

bool UserInput::HandOver(const std::string& text) {
  auto* dpy = static_cast<Display*>(display_);
  const Atom targets = XInternAtom(dpy, "TARGETS", False);
  const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
  const auto deadline = std::chrono::steady_clock::now() + test::Scaled(60s);
  while (std::chrono::steady_clock::now() < deadline) {
    if (XPending(dpy) == 0) {
      pollfd connection{ConnectionNumber(dpy), POLLIN, 0};
      poll(&connection, 1, 200);
      continue;
    }
    XEvent event;
    XNextEvent(dpy, &event);
    if (event.type == SelectionClear) return false;
    if (event.type != SelectionRequest) continue;
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = dpy;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // Clients older than the conventions name no property: the target serves.
    const Atom property = request.property != None ? request.property : request.target;
    bool taken = false;
    if (request.target == targets) {
      Atom offered[] = {targets, utf8, XA_STRING};
      XChangeProperty(dpy, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(offered), 3);
      reply.property = property;
    } else if (request.target == utf8 || request.target == XA_STRING) {
      XChangeProperty(dpy, request.requestor, property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
      reply.property = property;
      taken = true;
    }  // any other kind is refused: reply.property stays None
    XSendEvent(dpy, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XSync(dpy, False);
    if (taken) return true;
  }
  return false;
}

bool UserInput::PointerAt(int x, int y) {
  auto* dpy = static_cast<Display*>(Connection());
  if (!dpy) return false;
  Window root = 0, child = 0;
  int rootX = -1, rootY = -1, winX = 0, winY = 0;
  unsigned int mask = 0;
  XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rootX, &rootY, &winX, &winY, &mask);
  return rootX == x && rootY == y;
}

bool UserInput::MoveTo(int x, int y) {
  // xdotool's --sync waits until the pointer has moved, which it never does
  // when it is there already: xdotool then gives up only after some 15 s.
  if (PointerAt(x, y)) return true;
  return Run({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

bool UserInput::Clicks(int x, int y, std::vector<std::string> args) {
  // The toolkit joins presses up to 400 ms and 5 pixels apart into a double
  // or triple click; a person's next click at the same place comes later.
  constexpr int kDistance = 5;
  constexpr auto kApart = 500ms;
  if (std::abs(x - lastX_) <= kDistance && std::abs(y - lastY_) <= kDistance) {
    std::this_thread::sleep_until(lastClick_ + kApart);
  }
  const bool sent = MoveTo(x, y) && Run(std::move(args));
  lastClick_ = std::chrono::steady_clock::now();
  lastX_ = x;
  lastY_ = y;
  return sent;
}

bool UserInput::Click(int x, int y, int button) { return Clicks(x, y, {"click", std::to_string(button)}); }

bool UserInput::Wheel(int x, int y, int steps) {
  // The toolkit reads the wheel as buttons 4 (up) and 5 (down); each notch is a click of its own.
  if (steps == 0) return true;
  return MoveTo(x, y) &&
         Run({"click", "--repeat", std::to_string(std::abs(steps)), "--delay", "5", steps > 0 ? "5" : "4"});
}

bool UserInput::DoubleClick(int x, int y) { return Clicks(x, y, {"click", "--repeat", "2", "--delay", "80", "1"}); }

bool UserInput::Drag(int fromX, int fromY, int toX, int toY) {
  if (!MoveTo(fromX, fromY) || !Run({"mousedown", "1"})) return false;
  // The toolkit starts a drag only after the pointer has moved a few pixels
  // with the button held; a few steps on the way let it follow.
  constexpr int kSteps = 8;
  for (int i = 1; i <= kSteps; ++i) {
    std::this_thread::sleep_for(40ms);
    if (!MoveTo(fromX + (toX - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps)) return false;
  }
  std::this_thread::sleep_for(150ms);
  return Run({"mouseup", "1"});
}

}  // namespace tellmar::scenario
