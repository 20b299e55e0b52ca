// Where DTDs and external entities may come from: XML catalogs and allowed folders.
#pragma once

#include <string>

#include "base/Result.h"

namespace tellmar::xml {

/// Adds an XML catalog that maps public and system identifiers of DTDs and
/// entities to local files. `<InstallFolder()>/dtd/catalog.xml` is always
/// consulted first when it exists; catalogs added here come after it, in the
/// order added. Process-wide and thread-safe.
///
/// Whatever a catalog maps to is trusted (as long as it is a local file);
/// anything else a document refers to is read only from the install folder
/// and the folders its parse allows (ParseOptions::allowedRoots), and never
/// from the network.
Status AddCatalog(const std::string& path);

}  // namespace tellmar::xml
