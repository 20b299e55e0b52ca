// The second simulator's control: its own order of reading a skin, a display the host cannot clear.
#include "olduin/Nokia.h"

#include <memory>

#include "com/TypeInfo.h"
#include "olduin/NokiaWmlParser.h"

CNokia::CNokia() : CSimulatorControl(std::make_unique<CNokiaEngine>(), "Nokia : Init Me!") {
  Frame().SetButtonsFromSiblings(true);
}

HRESULT CNokia::ReadSections(const tellmar::xml::Node& description) {
  (void)Browser().Screen().LoadSkin(Section(description, "//display"));
  LoadFrame(description);
  (void)Browser().SetupParser(Section(description, "//parser"));
  return Browser().Parser() ? S_OK : E_FAIL;
}

namespace tellmar::olduin {
namespace {

constexpr com::InterfaceInfo kInterfaces[] = {
    {"INokia", INokia::kIid, "INokia Interface", {}},
    {"INokiaWMLParser", INokiaWMLParser::kIid, "INokiaWMLParser Interface", {}},
};

constexpr com::LibraryInfo kLibrary{
    "OLDUINLib", LIBID_OLDUINLib, 1, 0, 0, "Olduin 1.0 Type Library", kInterfaces, {},
};

}  // namespace

const com::LibraryInfo& Library() { return kLibrary; }

}  // namespace tellmar::olduin
