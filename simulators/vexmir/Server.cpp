// Vexmir's four exports: the simulator control, its WML parser, its parse-error handler and its bind-status object.
#include "com/InprocServer.h"
#include "simcommon/BindStatusObject.h"
#include "simcommon/OpenwaveWmlParser.h"
#include "simcommon/ParseErrorHandler.h"
#include "vexmir/Openwave.h"

namespace {

using tellmar::com::ServerClass;
using tellmar::com::ServerKey;

const ServerKey kControlKeys[] = {
    {"Control", nullptr},
    {"Insertable", nullptr},
    {"ToolboxBitmap32", "%MODULE%, 101"},
    {"MiscStatus", "0"},
    {"MiscStatus\\1", "131473"},
    {"TypeLib", "{2E0DC7B2-1B16-48CD-9AB2-42DDACAAAF57}"},
    {"Version", "1.0"},
};

const ServerKey kParserKeys[] = {
    {"TypeLib", "{2E0DC7B2-1B16-48CD-9AB2-42DDACAAAF57}"},
};

const ServerClass kClasses[] = {
    {
        .clsid = COpenwave::kClsid,
        .description = "Zorvek Openwave Simulator Class",
        .progId = "Zorvek.Simulator.Openwave.1",
        .versionIndependentProgId = "Zorvek.Simulator.Openwave",
        .curVer = true,
        .threadingModel = "Apartment",
        .create = &tellmar::com::CreateInstance<COpenwave>,
        .extraKeys = kControlKeys,
    },
    {
        .clsid = COpenwaveWMLParser::kClsid,
        .description = "Zorvek OpenwaveWMLParser Class",
        .progId = "Zorvek.OpenwaveWMLParser.1",
        .versionIndependentProgId = "Zorvek.OpenwaveWMLParser",
        .curVer = true,
        .threadingModel = "Apartment",
        .create = &tellmar::com::CreateInstance<COpenwaveWMLParser>,
        .extraKeys = kParserKeys,
    },
    {
        .clsid = CParseErrorHandler::kClsid,
        .description = "ParseErrorHandler Class",
        .progId = "Vexmir.ParseErrorHandler.1",
        .versionIndependentProgId = "Vexmir.ParseErrorHandler",
        .curVer = false,
        .threadingModel = "Both",
        .create = &tellmar::com::CreateInstance<CParseErrorHandler>,
        .extraKeys = {},
    },
    {
        .clsid = CBindStatusObject::kClsid,
        .description = "BindStatusObject Class",
        .progId = "Vexmir.BindStatusObject.1",
        .versionIndependentProgId = "Vexmir.BindStatusObject",
        .curVer = false,
        .threadingModel = "Both",
        .create = &tellmar::com::CreateInstance<CBindStatusObject>,
        .extraKeys = {},
    },
};

}  // namespace

TELLMAR_COM_SERVER_WITH_LIBRARY(kClasses, tellmar::vexmir::Library())
