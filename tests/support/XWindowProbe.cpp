/*
 * Drives a program's windows from outside over its own X connection: it polls the window tree for
 * a title, samples pixels until they settle, writes them out as a PNG and posts a close request.
 * The id that WaitForWindow returns is what the other calls take. They hand the connection
 * straight to Xlib, so Connected() has to be true before any of them is used. The target can
 * vanish at any moment, so each exchange after connecting runs with X errors ignored and reads
 * failure from the return values instead.
 */
#include "XWindowProbe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "TestTime.h"

namespace tellmar::test {
namespace {

// The header holds the connection as void*, which spares its users the Xlib headers and their
// macros; this cast gives the type back.
Display* D(void* p) { return static_cast<Display*>(p); }

// Reads the WM_NAME property and returns its bytes unconverted, so a title matches only when it is
// encoded the same way. A window without the property gives an empty string.
std::string WindowTitle(Display* dpy, Window w) {
  XTextProperty prop;
  if (!XGetWMName(dpy, w, &prop) || prop.value == nullptr) return {};
  std::string title(reinterpret_cast<char*>(prop.value), prop.nitems);
  XFree(prop.value);
  return title;
}

// Searches depth first and also descends into windows that do not match, because a window manager
// may wrap a program's window in a frame of its own. IsViewable demands that the ancestors are
// mapped too. Returns 0 if nothing matches or the window is gone.
Window FindByTitle(Display* dpy, Window root, const std::string& title) {
  Window rootRet, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(dpy, root, &rootRet, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes attrs;
    if (XGetWindowAttributes(dpy, children[i], &attrs) && attrs.map_state == IsViewable &&
        WindowTitle(dpy, children[i]) == title) {
      found = children[i];
    } else {
      found = FindByTitle(dpy, children[i], title);
    }
  }
  // Xlib allocated the list, so the loop ends through its condition rather than a return, and each
  // level frees its own.
  if (children) XFree(children);
  return found;
}

// Windows of other tests come and go while we walk the tree; a window gone
// between listing and asking is no error of ours. The handler is swapped
// only while we walk, since a toolkit in this process has its own.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class IgnoreXErrorsWhile {
 public:
  explicit IgnoreXErrorsWhile(Display* dpy) : dpy_(dpy), previous_(XSetErrorHandler(IgnoreXError)) {}
  ~IgnoreXErrorsWhile() {
    // Errors arrive asynchronously. The sync brings in those of requests already sent while the
    // ignoring handler is still installed; without it they could reach the previous handler, and
    // Xlib's default one ends the process.
    XSync(dpy_, False);
    XSetErrorHandler(previous_);
  }
  IgnoreXErrorsWhile(const IgnoreXErrorsWhile&) = delete;
  IgnoreXErrorsWhile& operator=(const IgnoreXErrorsWhile&) = delete;

 private:
  Display* dpy_;
  XErrorHandler previous_;
};

}  // namespace

XWindowProbe::XWindowProbe() {
  // A virtual display resets when its last client leaves and refuses
  // connections meanwhile: try again for a while.
  const auto deadline = std::chrono::steady_clock::now() + Scaled(std::chrono::seconds(10));
  // The deadline is checked after a try, so at least one is made. When time runs out display_
  // stays null, which Connected() reports.
  while (!display_) {
    display_ = XOpenDisplay(nullptr);
    if (display_ || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

XWindowProbe::~XWindowProbe() {
  if (display_) XCloseDisplay(D(display_));
}

unsigned long XWindowProbe::WaitForWindow(const std::string& title, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + Scaled(limit);
  for (;;) {
    Window w = 0;
    {
      // The guard covers one walk only, so the process-wide handler is back in place during the
      // sleep.
      IgnoreXErrorsWhile quiet(D(display_));
      w = FindByTitle(D(display_), DefaultRootWindow(D(display_)), title);
    }
    if (w || std::chrono::steady_clock::now() >= deadline) return w;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// Compares looks about 100 ms apart. With looks blank, half drawn, finished, finished, the fourth
// returns true. A window that keeps animating, or is painted in a single colour, runs into the
// limit and gives false.
bool XWindowProbe::WaitForPaint(unsigned long window, std::chrono::milliseconds limit) {
  Display* dpy = D(display_);
  // The window's pixels, or nothing when it cannot be read (gone, unmapped).
  auto look = [&]() -> std::vector<unsigned long> {
    IgnoreXErrorsWhile quiet(dpy);
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(dpy, window, &attrs) || attrs.map_state != IsViewable) return {};
    // XGetImage fails when part of the window lies off the screen; with the error ignored that
    // shows up as a null image.
    XImage* image = XGetImage(dpy, window, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<unsigned long> pixels;
    pixels.reserve(static_cast<size_t>(attrs.width) * static_cast<size_t>(attrs.height));
    for (int y = 0; y < attrs.height; ++y) {
      for (int x = 0; x < attrs.width; ++x) pixels.push_back(XGetPixel(image, x, y));
    }
    XDestroyImage(image);
    return pixels;
  };
  const auto deadline = std::chrono::steady_clock::now() + Scaled(limit);
  std::vector<unsigned long> last = look();
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<unsigned long> now = look();
    const bool drawn =
        !now.empty() && std::any_of(now.begin(), now.end(), [&](unsigned long p) { return p != now[0]; });
    if (drawn && now == last) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    last = std::move(now);
  }
}

bool XWindowProbe::SavePng(unsigned long window, const std::string& path) {
  Display* dpy = D(display_);
  IgnoreXErrorsWhile quiet(dpy);
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(dpy, window, &attrs)) return false;
  XImage* image = XGetImage(dpy, window, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
  if (!image) return false;
  // XDestroyImage is a macro, so it cannot be named as a deleter.
  auto destroy = [](XImage* img) { XDestroyImage(img); };
  std::unique_ptr<XImage, decltype(destroy)> owner(image, destroy);

  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A null info covers both failed allocations, and png_destroy_write_struct accepts a png that is
  // itself null.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports a write error by jumping back here, where setjmp then returns nonzero.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, attrs.width, attrs.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(attrs.width) * 3);
  for (int y = 0; y < attrs.height; ++y) {
    for (int x = 0; x < attrs.width; ++x) {
      unsigned long px = XGetPixel(image, x, y);
      // The shifts fit masks of 0xff0000, 0xff00 and 0xff: a pixel 0x336699 becomes the bytes
      // 0x33, 0x66, 0x99. A visual with other masks would need other shifts.
      row[x * 3 + 0] = static_cast<png_byte>((px & image->red_mask) >> 16);
      row[x * 3 + 1] = static_cast<png_byte>((px & image->green_mask) >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(px & image->blue_mask);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Posts the WM_PROTOCOLS message and does not wait for an answer. True means the event was sent,
// not that the window closed: the program may ask its user first, and an error for a vanished
// window is ignored.
bool XWindowProbe::RequestClose(unsigned long window) {
  Display* dpy = D(display_);
  IgnoreXErrorsWhile quiet(dpy);
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  bool sent = XSendEvent(dpy, window, False, NoEventMask, &ev) != 0;
  XFlush(dpy);
  return sent;
}

}  // namespace tellmar::test
