// The descriptor of MUNDERTOOLSLib, the tools module's type library, and the dispatch table
// of its dual interface.
#pragma once

#include "com/DispatchTable.h"
#include "com/TypeInfo.h"

namespace tellmar::mundertools {

/// MUNDERTOOLSLib 1.0, locale 1033, "MunderTools 1.0 Type Library", with ISimpleToolProxy
/// and IEightBall.
const com::LibraryInfo& Library();

/// IEightBall's name table (its stock properties under their standard dispatch ids).
const com::DispatchTable& EightBallDispatchTable();

}  // namespace tellmar::mundertools
