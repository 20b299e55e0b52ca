// The classes a simulator server registers: its control and its helper objects.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "com/InprocServer.h"

namespace tellmar::sim {

/// The keys under a simulator control's class: a control for the toolbox with its type
/// library; `programmable` adds the key that offers it to automation.
struct ControlKeys {
  std::array<com::ServerKey, 8> keys{};
  std::size_t count = 0;

  constexpr std::span<const com::ServerKey> Span() const { return {keys.data(), count}; }
};

constexpr ControlKeys MakeControlKeys(const char* typeLib, bool programmable) {
  ControlKeys made{{{{"Control", nullptr},
                     {"Insertable", nullptr},
                     {"ToolboxBitmap32", "%MODULE%, 101"},
                     {"MiscStatus", "0"},
                     {"MiscStatus\\1", "131473"},
                     {"TypeLib", typeLib},
                     {"Version", "1.0"},
                     {"Programmable", nullptr}}},
                   7};
  if (programmable) made.count = 8;
  return made;
}

/// A simulator control: apartment-threaded, its version-independent ProgID naming the
/// current one.
constexpr com::ServerClass ControlClass(const CLSID& clsid, const char* description, const char* progId,
                                        const char* versionIndependentProgId, HRESULT (*create)(REFIID, void**),
                                        const ControlKeys& keys) {
  return {clsid, description, progId, versionIndependentProgId, true, "Apartment", create, keys.Span()};
}

/// A helper object of a simulator (parser, error handler, bind status): free-threaded, no
/// CurVer, no keys of its own.
constexpr com::ServerClass HelperClass(const CLSID& clsid, const char* description, const char* progId,
                                       const char* versionIndependentProgId, HRESULT (*create)(REFIID, void**)) {
  return {clsid, description, progId, versionIndependentProgId, false, "Both", create, {}};
}

}  // namespace tellmar::sim
