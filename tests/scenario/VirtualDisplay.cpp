#include "VirtualDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "TestTime.h"

using namespace std::chrono_literals;

namespace tellmar::scenario {
namespace {

Display* D(void* p) { return static_cast<Display*>(p); }

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Windows come and go while we walk the tree; one gone between listing and
// asking is no error.
class QuietErrors {
 public:
  explicit QuietErrors(Display* dpy) : dpy_(dpy), previous_(XSetErrorHandler(IgnoreXError)) {}
  ~QuietErrors() {
    XSync(dpy_, False);
    XSetErrorHandler(previous_);
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  Display* dpy_;
  XErrorHandler previous_;
};

std::string Title(Display* dpy, Window w) {
  Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
  Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, w, netName, 0, 4096, False, utf8, &type, &format, &count, &after, &data) == Success &&
      data) {
    std::string title(reinterpret_cast<char*>(data), count);
    XFree(data);
    if (!title.empty()) return title;
  }
  XTextProperty prop;
  if (!XGetWMName(dpy, w, &prop) || prop.value == nullptr) return {};
  std::string title(reinterpret_cast<char*>(prop.value), prop.nitems);
  XFree(prop.value);
  return title;
}

Window Find(Display* dpy, Window root, const std::function<bool(const std::string&)>& match) {
  Window rootRet, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(dpy, root, &rootRet, &parent, &children, &count)) return 0;
  Window found = 0;
  // Topmost first: the newest of two windows of one title is the one a user sees.
  for (unsigned int i = count; i-- > 0 && !found;) {
    XWindowAttributes attrs;
    if (XGetWindowAttributes(dpy, children[i], &attrs) && attrs.map_state == IsViewable &&
        match(Title(dpy, children[i]))) {
      found = children[i];
    } else {
      found = Find(dpy, children[i], match);
    }
  }
  if (children) XFree(children);
  return found;
}

enum class Waited { kSeen, kEnded, kTimedOut };

// Waits for an event of the server that `seen` accepts; `running` is asked
// now and then, also without an event, to notice a program that ended.
Waited WaitForServerEvent(Display* dpy, std::chrono::milliseconds limit, const std::function<bool(const XEvent&)>& seen,
                          const std::function<bool()>& running) {
  const auto deadline = std::chrono::steady_clock::now() + test::Scaled(limit);
  for (;;) {
    while (XPending(dpy) > 0) {
      XEvent event;
      XNextEvent(dpy, &event);
      if (seen(event)) return Waited::kSeen;
    }
    if (!running()) return Waited::kEnded;
    if (std::chrono::steady_clock::now() >= deadline) return Waited::kTimedOut;
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    ::poll(&p, 1, 250);
  }
}

}  // namespace

VirtualDisplay::~VirtualDisplay() {
  if (display_) XCloseDisplay(D(display_));
  probe_.reset();
  windowManager_.Stop();
  // Asked to end, the server removes its lock and socket, which a server
  // killed outright leaves behind for the next to step over.
  server_.Terminate(test::Scaled(10s));
}

std::string VirtualDisplay::Start(const std::string& folder) {
  // Xvfb picks a free display itself and writes its number to a pipe
  // (-displayfd): scenarios running side by side never share one. What it
  // says (a line for every number it finds taken on the way) goes to its log.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return "no pipe";
  ::fcntl(fds[1], F_SETFD, 0);  // the server's end survives the spawn
  const std::string serverLog = folder + "/xvfb.log";
  const bool started = server_.Start({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                      "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                                     serverLog);
  ::close(fds[1]);
  if (!started) {
    ::close(fds[0]);
    return "Xvfb could not be started";
  }
  // The number comes once the server accepts clients; the pipe ends without
  // one when the server fails.
  std::string number;
  const auto ready = std::chrono::steady_clock::now() + test::Scaled(60s);
  while (number.empty() || number.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(ready - std::chrono::steady_clock::now());
    pollfd p{fds[0], POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char c = 0;
    if (::read(fds[0], &c, 1) != 1) break;
    number += c;
  }
  ::close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty()) return "Xvfb gave no display number (its log: " + serverLog + ")";
  name_ = ":" + number;
  display_ = XOpenDisplay(name_.c_str());
  if (!display_) return "cannot connect to " + name_;
  ::setenv("DISPLAY", name_.c_str(), 1);
  probe_ = std::make_unique<test::XWindowProbe>();

  // The window manager gives focus, frames and stacking as a desktop does.
  // Its stock settings, with the program's main window maximized as a user
  // keeps it, so that what the scenarios click lies where they expect it.
  std::ifstream stock("/etc/xdg/openbox/rc.xml");
  std::string rc((std::istreambuf_iterator<char>(stock)), std::istreambuf_iterator<char>());
  const std::string anchor = "<applications>";
  const auto at = rc.find(anchor);
  if (at == std::string::npos) return "no /etc/xdg/openbox/rc.xml";
  rc.insert(at + anchor.size(),
            "<application type=\"normal\" title=\"*Zorvek Tellmar*\"><maximized>yes</maximized></application>");
  const std::string rcPath = folder + "/openbox-rc.xml";
  std::ofstream(rcPath) << rc;

  Display* dpy = D(display_);
  const Window root = DefaultRootWindow(dpy);

  // The server's keyboard follows the device that typed last, and each
  // change of device tells every client that the keymap changed. The
  // window manager answers by giving up all its key grabs and taking them
  // back, a round trip each: a key pressed meanwhile, such as the alt+F4 of
  // a scenario that typed nothing before, goes past it to the program, which
  // stays open. A key typed now through the device the scenarios type with
  // makes that change before anyone listens; its release on the root tells
  // it is done.
  XSelectInput(dpy, root, KeyReleaseMask);
  XSync(dpy, False);
  test::ChildProcess xdotool;
  if (!xdotool.Start({"/usr/bin/xdotool", "key", "shift"}) || xdotool.Wait(test::Scaled(30s)) != 0) {
    return "xdotool could not type on " + name_;
  }
  const auto released = [](const XEvent& event) { return event.type == KeyRelease; };
  if (WaitForServerEvent(dpy, 60s, released, [&] { return server_.Running(); }) != Waited::kSeen) {
    return "the first key typed on " + name_ + " never came";
  }

  // The manager has taken the display once it names its check window on the
  // root: told by the property's change, watched from before it starts.
  const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
  XSelectInput(dpy, root, PropertyChangeMask);
  XSync(dpy, False);
  if (!windowManager_.Start({"/usr/bin/openbox", "--sm-disable", "--config-file", rcPath}, folder + "/openbox.log")) {
    return "openbox could not be started";
  }
  auto managed = [&] {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(dpy, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data);
    if (data) XFree(data);
    return count == 1;
  };
  if (!managed()) {
    const Waited waited = WaitForServerEvent(
        dpy, 60s,
        [&](const XEvent& event) { return event.type == PropertyNotify && event.xproperty.atom == check && managed(); },
        [&] { return windowManager_.Running(); });
    if (waited == Waited::kEnded) return "openbox ended at start (its log: " + folder + "/openbox.log)";
    if (waited == Waited::kTimedOut) return "openbox did not take the display";
  }
  XSelectInput(dpy, root, NoEventMask);
  return {};
}

void* VirtualDisplay::Connection() { return display_; }

unsigned long VirtualDisplay::WaitForWindow(const std::string& title, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + test::Scaled(limit);
  for (;;) {
    Window w = 0;
    {
      QuietErrors quiet(D(display_));
      w = Find(D(display_), DefaultRootWindow(D(display_)), [&](const std::string& t) { return t == title; });
    }
    if (w || std::chrono::steady_clock::now() >= deadline) return w;
    std::this_thread::sleep_for(100ms);
  }
}

unsigned long VirtualDisplay::FindWindowContaining(const std::string& part) {
  QuietErrors quiet(D(display_));
  return Find(D(display_), DefaultRootWindow(D(display_)),
              [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

std::string VirtualDisplay::ActiveTitle() {
  Display* dpy = D(display_);
  QuietErrors quiet(dpy);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False), 0, 1, False, XA_WINDOW,
                     &type, &format, &count, &after, &data);
  Window active = 0;
  if (data && count == 1) active = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return active ? Title(dpy, active) : std::string();
}

Rect VirtualDisplay::Geometry(unsigned long window) {
  Display* dpy = D(display_);
  QuietErrors quiet(dpy);
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(dpy, window, &attrs)) return {};
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
  return {x, y, attrs.width, attrs.height};
}

Rgb VirtualDisplay::Pixel(int x, int y) {
  const Image one = Grab({x, y, 1, 1});
  return one.pixels.empty() ? Rgb{} : one.pixels[0];
}

Image VirtualDisplay::Grab(const Rect& area) {
  Image out;
  Display* dpy = D(display_);
  QuietErrors quiet(dpy);
  XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), area.x, area.y, static_cast<unsigned>(area.width),
                            static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (!image) return out;
  out.width = area.width;
  out.height = area.height;
  out.pixels.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
  const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  for (int y = 0; y < area.height; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
    for (int x = 0; x < area.width; ++x) {
      const unsigned long px = direct ? row[x] : XGetPixel(image, x, y);
      out.pixels.push_back({static_cast<std::uint8_t>((px >> 16) & 0xff), static_cast<std::uint8_t>((px >> 8) & 0xff),
                            static_cast<std::uint8_t>(px & 0xff)});
    }
  }
  XDestroyImage(image);
  return out;
}

int VirtualDisplay::CountColour(const Rect& area, Rgb colour, int tolerance) {
  int hits = 0;
  for (const Rgb& p : Grab(area).pixels) {
    if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
        std::abs(p.b - colour.b) <= tolerance) {
      ++hits;
    }
  }
  return hits;
}

bool VirtualDisplay::SaveScreen(const std::string& path) {
  return probe_ && probe_->SavePng(DefaultRootWindow(D(display_)), path);
}

}  // namespace tellmar::scenario
