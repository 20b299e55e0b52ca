// The simulator layout of the open project: ProjectSettings/SimulatorInfo/Simulator1, Simulator2, ...
#include "model/project/ProjectDocument.h"

#include <variant>

namespace {

using tellmar::xml::Node;
using tellmar::xml::NodeType;

using FieldPointer =
    std::variant<std::string SimulatorBarLayout::*, bool SimulatorBarLayout::*, int SimulatorBarLayout::*>;

// Reads and writes the simulator bars as numbered children of one settings element and keeps the
// latest list in simulatorLayout_. A table pairs each value's name with a pointer to its member,
// and both directions walk that table, so they cannot disagree about a name. The type of the
// member pointer selects the string, bool or int accessor.
struct Field {
  const char* name;
  FieldPointer member;
};

// The eighteen values, in the order they are written.
constexpr Field kFields[] = {
    {"DisplayName", &SimulatorBarLayout::displayName},
    {"MaxMode", &SimulatorBarLayout::maxMode},
    {"BarID", &SimulatorBarLayout::barID},
    {"MRUWidth", &SimulatorBarLayout::mruWidth},
    {"MRUDockID", &SimulatorBarLayout::mruDockID},
    {"Floating", &SimulatorBarLayout::floating},
    {"Horz", &SimulatorBarLayout::horz},
    {"DockBar", &SimulatorBarLayout::dockBar},
    {"Docking", &SimulatorBarLayout::docking},
    {"MRUFloatStyle", &SimulatorBarLayout::mruFloatStyle},
    {"XpointPos", &SimulatorBarLayout::xPointPos},
    {"YpointPos", &SimulatorBarLayout::yPointPos},
    {"XMRUFloatPos", &SimulatorBarLayout::xMruFloatPos},
    {"YMRUFloatPos", &SimulatorBarLayout::yMruFloatPos},
    {"LeftMRUDockPos", &SimulatorBarLayout::leftMruDockPos},
    {"TopMRUDockPos", &SimulatorBarLayout::topMruDockPos},
    {"RightMRUDockPos", &SimulatorBarLayout::rightMruDockPos},
    {"BottomMRUDockPos", &SimulatorBarLayout::bottomMruDockPos},
};

constexpr const char* kSimulatorInfo = "SimulatorInfo";

std::string BarElementName(std::size_t number) { return "Simulator" + std::to_string(number); }

// Joins several lambdas into one object with all their call operators, so that std::visit can
// choose by the type of the member pointer.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Lets the lambda types be deduced from the braces, which C++17 does not do for an aggregate
// without this guide.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

// The result refers to the member, so a later read or write changes what the caller sees. Without
// a settings element the former list stays; with settings but no SimulatorInfo the list is empty.
const CSimulatorLayoutList& CProjectDocument::ReadSimulatorLayout() {
  Node settings = ProjectSettingsElement();
  if (settings.IsNull()) return simulatorLayout_;
  simulatorLayout_.clear();
  Node info;
  if (FindChild(settings, kSimulatorInfo, info) != S_OK) return simulatorLayout_;
  // The first missing number ends the list: of Simulator1, Simulator2 and Simulator4, only the
  // first two are read.
  for (std::size_t number = 1;; ++number) {
    Node bar;
    if (FindChild(info, BarElementName(number), bar) != S_OK) break;
    SimulatorBarLayout layout;
    layout.displayName = GetValueString(bar, "DisplayName", "");
    if (layout.displayName.empty()) continue;  // a bar without a name is passed over
    for (const Field& field : kFields) {
      // The string case does nothing because DisplayName was read above, but std::visit needs a
      // case for every alternative. Values that are absent keep the defaults of the new layout.
      std::visit(Overloaded{[&](std::string SimulatorBarLayout::*) {},
                            [&](bool SimulatorBarLayout::*m) {
                              layout.*m = GetValueBool(bar, field.name, layout.*m ? TRUE : FALSE);
                            },
                            [&](int SimulatorBarLayout::*m) { layout.*m = GetValueInt(bar, field.name, layout.*m); }},
                 field.member);
    }
    simulatorLayout_.push_back(std::move(layout));
  }
  return simulatorLayout_;
}

BOOL CProjectDocument::WriteSimulatorLayout(const CSimulatorLayoutList& layout) {
  Node settings = ProjectSettingsElement();
  if (settings.IsNull()) return FALSE;
  simulatorLayout_ = layout;
  Node old;
  // The old element goes as a whole. When three bars shrink to one, a leftover Simulator2 and
  // Simulator3 would otherwise be read back.
  if (FindChild(settings, kSimulatorInfo, old) == S_OK) (void)settings.RemoveChild(old);
  Node info;
  bool written = SUCCEEDED(AddChild(settings, NodeType::Element, kSimulatorInfo, info));
  for (std::size_t i = 0; written && i < layout.size(); ++i) {
    Node bar;
    // Index 0 becomes Simulator1, the number at which reading starts.
    if (FAILED(AddChild(info, NodeType::Element, BarElementName(i + 1), bar))) {
      written = false;
      break;
    }
    for (const Field& field : kFields) {
      const HRESULT hr = std::visit(
          Overloaded{[&](std::string SimulatorBarLayout::*m) { return SetValueString(bar, field.name, layout[i].*m); },
                     [&](bool SimulatorBarLayout::*m) { return SetValueBool(bar, field.name, layout[i].*m); },
                     [&](int SimulatorBarLayout::*m) { return SetValueInt(bar, field.name, layout[i].*m); }},
          field.member);
      // One failed value does not stop the rest of the bar, but it ends the loop over the bars and
      // makes the result FALSE.
      written &= SUCCEEDED(hr);
    }
  }
  m_bModified = true;
  (void)SaveChange(S_OK);
  return written ? TRUE : FALSE;
}
