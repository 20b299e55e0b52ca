// What a sizing docking bar remembers of its size: one size per way of docking, each with its lower bound.
#pragma once

#include <string>

#include "base/WinTypes.h"
#include "ui/Geometry.h"

namespace tellmar::ui {

class IProfileStore;

/// The places a bar can be: docked at one of the four sides or floating. The
/// numbers are the dock bars' control ids, which stored layouts carry.
enum class DockSide : UINT {
  Top = 0xE81B,
  Left = 0xE81C,
  Right = 0xE81D,
  Bottom = 0xE81E,
  Float = 0xE81F,
};

/// How a bar lies: along the top or bottom, along the left or right, or
/// floating. Each has its own remembered size.
enum class BarOrientation { Horizontal, Vertical, Floating };

constexpr BarOrientation OrientationOf(DockSide side) {
  switch (side) {
    case DockSide::Top:
    case DockSide::Bottom: return BarOrientation::Horizontal;
    case DockSide::Left:
    case DockSide::Right: return BarOrientation::Vertical;
    case DockSide::Float: break;
  }
  return BarOrientation::Floating;
}

/// The three remembered sizes of a bar and their minima. Every size handed
/// out or stored is raised to its minimum.
class BarSizes {
 public:
  BarSizes();

  Size Get(BarOrientation orientation) const;
  void Set(BarOrientation orientation, Size size);
  Size Minimum(BarOrientation orientation) const;
  /// Sets a lower bound and raises the remembered size to it.
  void SetMinimum(BarOrientation orientation, Size minimum);

  /// The floating size after a floating frame was sized along one
  /// dimension: `length` becomes its height (`lengthY`) or its width.
  Size FloatingLength(int length, bool lengthY);

  /// The profile section of a bar's sizes: "<profile name>-bar-<id>".
  static std::string StateSection(LPCSTR profileName, UINT barId);
  /// Reads "sizeHorzCX", "sizeHorzCY", "sizeVertCX", "sizeVertCY",
  /// "sizeFloatCX" and "sizeFloatCY", each defaulting to the current value.
  void LoadState(IProfileStore& store, LPCSTR profileName, UINT barId);
  void SaveState(IProfileStore& store, LPCSTR profileName, UINT barId) const;

 private:
  static int Index(BarOrientation orientation) { return static_cast<int>(orientation); }
  Size sizes_[3];
  Size minima_[3];
};

}  // namespace tellmar::ui
