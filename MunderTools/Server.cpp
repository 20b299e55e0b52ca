// The tools module's four exports: its two classes as they are registered and made, with
// the module's type library.
#include "com/InprocServer.h"
#include "mundertools/EightBall.h"
#include "mundertools/MunderToolsLibrary.h"
#include "mundertools/SimpleToolProxy.h"

namespace {

using tellmar::com::ServerClass;
using tellmar::com::ServerKey;

const ServerKey kProxyKeys[] = {
    {"TypeLib", "{6CC76A44-AC77-4995-B51E-3DD174731394}"},
};

// The toolbox bitmap is picture 102 of the module; the Tools Explorer reads it from the
// module's resource folder, never by loading the module.
const ServerKey kEightBallKeys[] = {
    {"Control", nullptr},
    {"ToolboxBitmap32", "%MODULE%, 102"},
    {"MiscStatus", "0"},
    {"MiscStatus\\1", "131473"},
    {"TypeLib", "{6CC76A44-AC77-4995-B51E-3DD174731394}"},
    {"Version", "1.0"},
};

const ServerClass kClasses[] = {
    {
        .clsid = CLSID_SimpleToolProxy,
        .description = "SimpleToolProxy Class",
        .progId = "MunderTools.SimpleToolProxy.1",
        .versionIndependentProgId = "MunderTools.SimpleToolProxy",
        .curVer = true,
        .threadingModel = "Apartment",
        .create = &tellmar::com::CreateInstance<tellmar::mundertools::CSimpleToolProxy>,
        .extraKeys = kProxyKeys,
    },
    {
        .clsid = CLSID_EightBall,
        .description = "EightBall Class",
        .progId = "MunderTools.EightBall.1",
        .versionIndependentProgId = "MunderTools.EightBall",
        .curVer = true,
        .threadingModel = "Apartment",
        .create = &tellmar::com::CreateInstance<tellmar::mundertools::CEightBall>,
        .extraKeys = kEightBallKeys,
    },
};

}  // namespace

TELLMAR_COM_SERVER_WITH_LIBRARY(kClasses, tellmar::mundertools::Library())
