// Times whole processes from their start to their main window on the screen, then closes them.
//
//   startup-timer [--memory] TITLE PROGRAM [ARGS...]
//
// Starts PROGRAM, waits until a top-level window titled TITLE is mapped on the
// X display and prints the milliseconds from the start to that moment; then
// asks the window to close as a window manager would and waits for the
// program to end. Exit status 1 when no such window came within 60 seconds.
// With --memory it lets the program settle for a second once shown and also
// prints its peak and resident memory then (VmHWM, VmRSS, in KiB).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "XWindowProbe.h"

extern char** environ;

namespace {

std::string TitleOf(Display* display, Window window) {
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  if (title.empty()) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
      title = name;
      XFree(name);
    }
  }
  return title;
}

bool Viewable(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The window titled `title` at or below `window` that is on the screen, or 0.
Window ShownWithTitle(Display* display, Window window, const std::string& title) {
  if (!Viewable(display, window)) return 0;
  if (TitleOf(display, window) == title) return window;
  Window rootOut = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (XQueryTree(display, window, &rootOut, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count && !found; ++i) found = ShownWithTitle(display, children[i], title);
    if (children) XFree(children);
  }
  return found;
}

// A "VmXXX:" line of /proc/PID/status in KiB, or -1.
long StatusKib(pid_t pid, const char* field) {
  FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (!status) return -1;
  char line[256];
  long value = -1;
  const std::size_t length = std::strlen(field);
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
      value = std::strtol(line + length + 1, nullptr, 10);
      break;
    }
  }
  std::fclose(status);
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  const bool memory = argc > 1 && std::strcmp(argv[1], "--memory") == 0;
  if (memory) {
    --argc;
    ++argv;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: startup-timer [--memory] TITLE PROGRAM [ARGS...]\n");
    return 2;
  }
  const std::string title = argv[1];
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "startup-timer: no X display\n");
    return 2;
  }
  // A window manager makes and drops windows of its own (frames, their parts):
  // one may be gone before this asks for its events or its title.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const Window root = DefaultRootWindow(display);
  // Every window mapped anywhere below the root is reported.
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = -1;
  if (posix_spawn(&child, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
    std::perror("startup-timer");
    return 2;
  }
  Window window = 0;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  while (!window && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
    while (XPending(display) && !window) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == CreateNotify) {
        // Its own children (a window manager's frame holds the program's window) and its title.
        XSelectInput(display, event.xcreatewindow.window, SubstructureNotifyMask | PropertyChangeMask);
      } else if (event.type == MapNotify) {
        // A window manager maps the program's window in its frame, perhaps
        // before this asked for the frame's events, and then the frame.
        window = ShownWithTitle(display, event.xmap.window, title);
      } else if (event.type == PropertyNotify && Viewable(display, event.xproperty.window) &&
                 TitleOf(display, event.xproperty.window) == title) {
        window = event.xproperty.window;
      }
    }
    if (window) break;
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "startup-timer: %s ended before its window showed\n", argv[2]);
      return 1;
    }
    (void)poll(&connection, 1, 5);
  }
  const auto shown = std::chrono::steady_clock::now();
  if (!window) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::fprintf(stderr, "startup-timer: no window titled \"%s\"\n", title.c_str());
    return 1;
  }
  const double ms = std::chrono::duration<double, std::milli>(shown - start).count();
  if (memory) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::printf("%.3f %ld %ld\n", ms, StatusKib(child, "VmHWM"), StatusKib(child, "VmRSS"));
  } else {
    std::printf("%.3f\n", ms);
  }
  std::fflush(stdout);

  tellmar::test::XWindowProbe closer;
  closer.RequestClose(window);
  for (int i = 0; i < 400; ++i) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      XCloseDisplay(display);
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  return 0;
}
