// The descriptor of MunderLib: what its type library says (identity, version, help
// strings, every member with its parameters in slot order, the enumeration), and the
// dispatch name tables built from it for calls by name.
#pragma once

#include "com/DispatchTable.h"
#include "com/TypeInfo.h"

namespace tellmar::munderlib {

/// MunderLib 1.0, locale 1033, "Munder Type Library", with its seven interfaces in the
/// order IMunderTool, IMunderDoc, IMunderHtmlDlgExternal, IOpenwaveHost,
/// ITellmarTransformAccess, ISimulatorHost, ISimulator, and MunderToolInsertHow.
const com::LibraryInfo& Library();

/// The dispatch table of MunderLib interface `iid` (for CreateStdDispatch), or NULL for an
/// identifier that is not one of them.
const com::DispatchTable* DispatchTableOf(REFIID iid);

}  // namespace tellmar::munderlib
