// Olduin's two exports: the second simulator's control and its WML parser.
#include "com/InprocServer.h"
#include "olduin/Nokia.h"
#include "olduin/NokiaWmlParser.h"

namespace {

using tellmar::com::ServerClass;
using tellmar::com::ServerKey;

const ServerKey kControlKeys[] = {
    {"Control", nullptr},
    {"Insertable", nullptr},
    {"ToolboxBitmap32", "%MODULE%, 101"},
    {"MiscStatus", "0"},
    {"MiscStatus\\1", "131473"},
    {"TypeLib", "{40C54FA8-9B20-40CD-BC10-E569024E4801}"},
    {"Version", "1.0"},
    {"Programmable", nullptr},
};

const ServerClass kClasses[] = {
    {
        .clsid = CNokia::kClsid,
        .description = "Zorvek Nokia Simulator Class",
        .progId = "Zorvek.Simulator.Nokia.1",
        .versionIndependentProgId = "Zorvek.Simulator.Nokia",
        .curVer = true,
        .threadingModel = "Apartment",
        .create = &tellmar::com::CreateInstance<CNokia>,
        .extraKeys = kControlKeys,
    },
    {
        .clsid = CNokiaWMLParser::kClsid,
        .description = "NokiaWMLParser Class",
        .progId = "Olduin.NokiaWMLParser.1",
        .versionIndependentProgId = "Olduin.NokiaWMLParser",
        .curVer = false,
        .threadingModel = "Both",
        .create = &tellmar::com::CreateInstance<CNokiaWMLParser>,
        .extraKeys = {},
    },
};

}  // namespace

TELLMAR_COM_SERVER_WITH_LIBRARY(kClasses, tellmar::olduin::Library())
