// Olduin's two exports: the second simulator's control and its WML parser.
#include "com/InprocServer.h"
#include "olduin/Nokia.h"
#include "olduin/NokiaWmlParser.h"
#include "simcommon/SimulatorServer.h"

namespace {

using tellmar::com::CreateInstance;
using namespace tellmar::sim;

// Describes the library's two COM classes, the control with its registration keys and the parser
// as a helper, in one table that the server macro at the end takes together with the library's
// descriptor.
constexpr ControlKeys kControlKeys = MakeControlKeys("{40C54FA8-9B20-40CD-BC10-E569024E4801}", true);

const tellmar::com::ServerClass kClasses[] = {
    ControlClass(CNokia::kClsid, "Zorvek Nokia Simulator Class", "Zorvek.Simulator.Nokia.1", "Zorvek.Simulator.Nokia",
                 &CreateInstance<CNokia>, kControlKeys),
    HelperClass(CNokiaWMLParser::kClsid, "NokiaWMLParser Class", "Olduin.NokiaWMLParser.1", "Olduin.NokiaWMLParser",
                &CreateInstance<CNokiaWMLParser>),
};

}  // namespace

// The string in kControlKeys is the same GUID as LIBID_OLDUINLib.
TELLMAR_COM_SERVER_WITH_LIBRARY(kClasses, tellmar::olduin::Library())
