// The first simulator's control: a simulator control that behaves like the Openwave phone browser.
#include "vexmir/Openwave.h"

#include <memory>

#include "com/TypeInfo.h"
#include "simcommon/BindStatusObject.h"
#include "simcommon/OpenwaveWmlParser.h"
#include "simcommon/ParseErrorHandler.h"

// Builds the control on a CBrowserEngine, adjusts that engine's parser from the skin's name and
// describes the type library. Browser() downcasts the engine without a check, so the constructor
// must keep passing a CBrowserEngine.
COpenwave::COpenwave() : CSimulatorControl(std::make_unique<CBrowserEngine>(), "Openwave : Init Me!") {}

void COpenwave::ReadName(const std::string& name) {
  if (name.find("Nokia") == std::string::npos) return;
  // With no parser the name has no effect. The rules are switched on here and not off again, so a
  // name without "Nokia" leaves the parser as it was.
  if (COpenwaveWMLParser* parser = Browser().Parser()) parser->SetSecondBrowserRules(true);
}

namespace tellmar::vexmir {
namespace {

constexpr com::InterfaceInfo kInterfaces[] = {
    {"IOpenwave", IID_IOpenwave, "IOpenwave Interface", {}},
    {"IOpenwaveWMLParser", IOpenwaveWMLParser::kIid, "IOpenwaveWMLParser Interface", {}},
    {"IParseErrorHandler", IParseErrorHandler::kIid, "IParseErrorHandler Interface", {}},
    {"IBindStatusObject", IBindStatusObject::kIid, "IBindStatusObject Interface", {}},
};

constexpr com::LibraryInfo kLibrary{
    "VEXMIRLib", LIBID_VEXMIRLib, 1, 0, 0, "Vexmir 1.0 Type Library", kInterfaces, {},
};

}  // namespace

const com::LibraryInfo& Library() { return kLibrary; }

}  // namespace tellmar::vexmir
