// Vexmir's four exports: the simulator control, its WML parser, its parse-error handler and its bind-status object.
#include "com/InprocServer.h"
#include "simcommon/BindStatusObject.h"
#include "simcommon/OpenwaveWmlParser.h"
#include "simcommon/ParseErrorHandler.h"
#include "simcommon/SimulatorServer.h"
#include "vexmir/Openwave.h"

namespace {

using tellmar::com::CreateInstance;
using tellmar::com::ServerKey;
using namespace tellmar::sim;

// Lists the COM classes of this module, each pairing a CLSID and its ProgIDs with the function
// that creates the object, and hands the table and the type library's descriptor to the server
// macro. The string here must spell the same GUID as LIBID_VEXMIRLib, which that descriptor
// carries.
constexpr const char* kTypeLib = "{2E0DC7B2-1B16-48CD-9AB2-42DDACAAAF57}";
constexpr ControlKeys kControlKeys = MakeControlKeys(kTypeLib, false);
// The parser's entry is filled in field by field, so it brings its own TypeLib key; the control
// gets the same string through MakeControlKeys.
const ServerKey kParserKeys[] = {{"TypeLib", kTypeLib}};

// In each entry the versioned ProgID is the version-independent one plus ".1"; change the two
// together.
const tellmar::com::ServerClass kClasses[] = {
    ControlClass(COpenwave::kClsid, "Zorvek Openwave Simulator Class", "Zorvek.Simulator.Openwave.1",
                 "Zorvek.Simulator.Openwave", &CreateInstance<COpenwave>, kControlKeys),
    {
        .clsid = COpenwaveWMLParser::kClsid,
        .description = "Zorvek OpenwaveWMLParser Class",
        .progId = "Zorvek.OpenwaveWMLParser.1",
        .versionIndependentProgId = "Zorvek.OpenwaveWMLParser",
        .curVer = true,
        .threadingModel = "Apartment",
        .create = &CreateInstance<COpenwaveWMLParser>,
        .extraKeys = kParserKeys,
    },
    HelperClass(CParseErrorHandler::kClsid, "ParseErrorHandler Class", "Vexmir.ParseErrorHandler.1",
                "Vexmir.ParseErrorHandler", &CreateInstance<CParseErrorHandler>),
    HelperClass(CBindStatusObject::kClsid, "BindStatusObject Class", "Vexmir.BindStatusObject.1",
                "Vexmir.BindStatusObject", &CreateInstance<CBindStatusObject>),
};

}  // namespace

TELLMAR_COM_SERVER_WITH_LIBRARY(kClasses, tellmar::vexmir::Library())
