// Library descriptors: what a type library would say about a set of interfaces (identity,
// version, help strings, members in slot order with their parameters), compiled in as data.
// Dispatch name tables draw their names and ids from them.
#pragma once

#include <cstddef>
#include <span>

#include "com/Guid.h"

namespace tellmar::com {

enum class ParamDirection : BYTE {
  In,         ///< read by the callee
  Out,        ///< written by the callee
  InOut,      ///< read and may be replaced by the callee
  OutRetval,  ///< written by the callee; the value of a property get or a call
};

enum class MemberKind : BYTE { Method, PropertyGet, PropertyPut, PropertyPutRef };

struct ParamInfo {
  const char* name;
  ParamDirection direction;
  const char* type;  ///< as declared, e.g. "BSTR*", "IMunderDoc*"
};

/// A member's dispatch id is numbered from its position unless the declaration fixes one.
inline constexpr DISPID kAutoDispId = -1;

struct MemberInfo {
  const char* name;  ///< the name callers use ("DocumentTitle", not get_DocumentTitle)
  MemberKind kind;
  std::span<const ParamInfo> params;
  /// A fixed dispatch id (the stock properties' negative ids), or kAutoDispId.
  DISPID dispId = kAutoDispId;
};

/// An interface derived from IUnknown: its first member sits in slot 3. A dual one derives
/// from IDispatch, so its first own member sits in slot 7.
struct InterfaceInfo {
  const char* name;
  IID iid;
  const char* helpString;
  std::span<const MemberInfo> members;  ///< in slot order
  bool dual = false;

  /// The slot of the first member.
  constexpr std::size_t FirstSlot() const { return dual ? 7 : 3; }
};

struct EnumValueInfo {
  const char* name;
  LONG value;
};

struct EnumInfo {
  const char* name;
  std::span<const EnumValueInfo> values;
};

struct LibraryInfo {
  const char* name;
  GUID libid;
  WORD majorVersion;
  WORD minorVersion;
  LCID lcid;
  const char* helpString;
  std::span<const InterfaceInfo> interfaces;
  std::span<const EnumInfo> enums;

  /// The interface with identifier `iid`, or NULL.
  const InterfaceInfo* FindInterface(REFIID iid) const {
    for (const InterfaceInfo& i : interfaces) {
      if (i.iid == iid) return &i;
    }
    return nullptr;
  }
};

/// The first slot of a custom interface's own members (after QueryInterface, AddRef, Release).
inline constexpr std::size_t kFirstOwnSlot = 3;

/// The dispatch id of member `index` of `info`: the id its declaration fixes, else
/// 0x60010000 plus the position of the member's name among the interface's distinct names,
/// so a property's get and put share one id (the numbering a compiled type library gives a
/// custom interface).
DISPID MemberDispId(const InterfaceInfo& info, std::size_t index);

}  // namespace tellmar::com
