// A window's placement as the user profile keeps it: nine numbers in one text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/Geometry.h"

// Show commands of a placement.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_RESTORE = 9;

/// Where a top-level window is and how it shows.
struct WindowPlacement {
  int showCmd = SW_SHOWNORMAL;
  tellmar::ui::Point maxPosition;
  tellmar::ui::Point minPosition;
  tellmar::ui::Rect normal;  ///< the window's rectangle when neither minimised nor maximised
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

/// A window whose placement can be read and set (the main frame).
class IPlacementWindow {
 public:
  virtual ~IPlacementWindow() = default;
  virtual bool GetPlacement(WindowPlacement& placement) = 0;
  virtual bool SetPlacement(const WindowPlacement& placement) = 0;
};

/// "show maxX maxY minX minY bottom left top right", decimal, single blanks.
std::string FormatWindowPlacement(const WindowPlacement& placement);
/// The placement of a text of exactly nine decimal integers separated by
/// blanks; nothing for any other text.
std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text);
