// The bundled sample project, built through the project file code itself.
#pragma once

#include <string>

#include "base/Result.h"

namespace sample_project {

/// Writes the sample project into the empty or missing folder `folder`:
/// "Sample.zpj" with an all-devices node (pages in the common form, one with
/// an ASP block, and images) and one device node for each of the three WAP
/// platforms, whose entries are linked to the common ones. The files of the
/// linked entries are written as the program generates them. Uses the
/// installed shell services (the version and the install folder, whose
/// Transformers/PrettyPrint.xsl prints the file).
tellmar::Status WriteSampleProject(const std::string& folder);

}  // namespace sample_project
