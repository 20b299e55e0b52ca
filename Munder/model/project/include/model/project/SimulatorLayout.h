// The layout of the simulator bars, as a project keeps it.
#pragma once

#include <string>
#include <vector>

/// One simulator bar's place and state: its display name, whether it shows
/// the whole device, and the framework's docking-state values for it.
struct SimulatorBarLayout {
  std::string displayName;
  bool maxMode = true;  ///< the whole device rather than the screen only
  int barID = 0;
  int mruWidth = 0;
  int mruDockID = 0;
  bool floating = false;
  bool horz = false;
  bool dockBar = false;
  bool docking = false;
  int mruFloatStyle = 0;
  int xPointPos = 0;
  int yPointPos = 0;
  int xMruFloatPos = 0;
  int yMruFloatPos = 0;
  int leftMruDockPos = 0;
  int topMruDockPos = 0;
  int rightMruDockPos = 0;
  int bottomMruDockPos = 0;

  bool operator==(const SimulatorBarLayout&) const = default;
};

/// The bars in order (Simulator1, Simulator2, ...).
using CSimulatorLayoutList = std::vector<SimulatorBarLayout>;
