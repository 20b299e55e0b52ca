// The second simulator's control: its own order of reading a skin, a display the host cannot clear.
#include "olduin/Nokia.h"

#include <memory>

#include "com/DispatchTable.h"
#include "com/TypeInfo.h"
#include "olduin/NokiaWmlParser.h"

// Loads a skin into the simulator and answers automation calls on the control. ReadSections fills
// the screen, the frame and the parser, in that order, from one description. The dispatch methods
// forward to shared table functions; name lookup and invocation use the same table built from
// INokia, so an id from GetIDsOfNames is one that Invoke understands.
CNokia::CNokia() : CSimulatorControl(std::make_unique<CNokiaEngine>(), "Nokia : Init Me!") {
  Frame().SetButtonsFromSiblings(true);
}

// The parser alone decides the outcome: the results of loading the screen and of setting up the
// parser are dropped, so a failed display still gives S_OK once a parser exists.
HRESULT CNokia::ReadSections(const tellmar::xml::Node& description) {
  (void)Browser().Screen().LoadSkin(Section(description, "//display"));
  LoadFrame(description);
  (void)Browser().SetupParser(Section(description, "//parser"));
  return Browser().Parser() ? S_OK : E_FAIL;
}

namespace tellmar::olduin {
namespace {

// INokia must stay first, since the dispatch table is made from entry 0.
constexpr com::InterfaceInfo kInterfaces[] = {
    {"INokia", INokia::kIid, "INokia Interface", {}},
    {"INokiaWMLParser", INokiaWMLParser::kIid, "INokiaWMLParser Interface", {}},
};

constexpr com::LibraryInfo kLibrary{
    "OLDUINLib", LIBID_OLDUINLib, 1, 0, 0, "Olduin 1.0 Type Library", kInterfaces, {},
};

const com::DispatchTable& DispatchTableOfINokia() {
  // Built on the first call, then shared by all controls.
  static const com::DispatchTable table = com::DispatchTable::Of<INokia>(kInterfaces[0]);
  return table;
}

}  // namespace

const com::LibraryInfo& Library() { return kLibrary; }

}  // namespace tellmar::olduin

HRESULT CNokia::GetTypeInfoCount(UINT* pctinfo) { return tellmar::com::TableGetTypeInfoCount(pctinfo); }

HRESULT CNokia::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) { return tellmar::com::TableGetTypeInfo(ppTInfo); }

HRESULT CNokia::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) {
  return tellmar::com::TableGetIDsOfNames(tellmar::olduin::DispatchTableOfINokia(), riid, rgszNames, cNames, rgDispId);
}

HRESULT CNokia::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                       VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
  return tellmar::com::TableInvoke(tellmar::olduin::DispatchTableOfINokia(), static_cast<INokia*>(this), dispIdMember,
                                   riid, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
}
