// The descriptor of MunderLib, as its type library declares it.
#include "interfaces/MunderLibInfo.h"

#include "interfaces/MunderLib.h"

namespace tellmar::munderlib {
namespace {

using com::EnumInfo;
using com::EnumValueInfo;
using com::InterfaceInfo;
using com::LibraryInfo;
using com::MemberInfo;
using com::ParamInfo;
using Dir = com::ParamDirection;
using Kind = com::MemberKind;

// Describes the library as constant data in layers: parameter lists feed member lists, member
// lists feed the interface list, and that list and the enums feed the one record that Library
// returns. InfoOf in MunderLibDispatch.cpp looks interfaces up in that record to build its tables.
// Each array refers to ones declared above it, so the order of declarations matters. Names and
// types are plain strings, which the compiler does not check against the real interfaces.
constexpr std::span<const ParamInfo> kNoParams{};

// Shared by the string properties of both IMunderTool and IMunderDoc, so an edit here changes the
// description of all of them.
constexpr ParamInfo kValueOut[] = {{"pVal", Dir::OutRetval, "BSTR*"}};

// IMunderTool
constexpr ParamInfo kToolMarkup[] = {
    {"strPlatformID", Dir::In, "BSTR*"}, {"pMunderDoc", Dir::In, "IMunderDoc*"}, {"pstrMarkup", Dir::Out, "BSTR*"}};
// The platform id is a plain BSTR here and in kToolExpression, but a BSTR* in kToolMarkup,
// although it is an input in all three.
constexpr ParamInfo kToolSupported[] = {{"strPlatformID", Dir::In, "BSTR"}};
constexpr ParamInfo kToolExpression[] = {{"strPlatformID", Dir::In, "BSTR"},
                                         {"iIndex", Dir::In, "int"},
                                         {"pMunderDoc", Dir::In, "IMunderDoc*"},
                                         {"pstrExpression", Dir::Out, "BSTR*"},
                                         {"pInsertHow", Dir::Out, "MunderToolInsertHow*"}};
constexpr ParamInfo kToolActivate[] = {{"pMunderDoc", Dir::In, "IMunderDoc*"},
                                       {"pbDetatchMe", Dir::Out, "VARIANT_BOOL*"}};
constexpr ParamInfo kToolDialog[] = {{"pMunderDoc", Dir::In, "IMunderDoc*"}};
// The order must equal the pointer list in ToolTable. Properties carry their bare name, and the
// kind tells a getter from a setter: "DisplayName" with PropertyGet pairs with get_DisplayName.
// GetMarkup and GetFinalMarkup share one parameter list.
constexpr MemberInfo kToolMembers[] = {
    {"GetMarkup", Kind::Method, kToolMarkup},
    {"GetFinalMarkup", Kind::Method, kToolMarkup},
    {"IsPlatformSupported", Kind::Method, kToolSupported},
    {"GetInsertionExpression", Kind::Method, kToolExpression},
    {"ActivateTool", Kind::Method, kToolActivate},
    {"ShowPropertyDialog", Kind::Method, kToolDialog},
    {"DisplayName", Kind::PropertyGet, kValueOut},
    {"ToolTip", Kind::PropertyGet, kValueOut},
    {"BitmapFile", Kind::PropertyGet, kValueOut},
};

// IMunderDoc
constexpr ParamInfo kDocMarkup[] = {{"strPlatformID", Dir::In, "BSTR"}, {"pstrMarkup", Dir::OutRetval, "BSTR*"}};
// The result is marked Out, not OutRetval as in kDocMarkup, so it is described as an ordinary
// output argument rather than the call's return value.
constexpr ParamInfo kDocDialog[] = {
    {"strUrl", Dir::In, "BSTR"}, {"vtArgIn", Dir::In, "VARIANT*"}, {"vtRetVal", Dir::Out, "VARIANT*"}};
// Nine rows in the order of DocTable. Seven are string getters that share kValueOut; the two
// methods have lists of their own.
constexpr MemberInfo kDocMembers[] = {
    {"GetMarkup", Kind::Method, kDocMarkup},
    {"DocumentTitle", Kind::PropertyGet, kValueOut},
    {"SelectedText", Kind::PropertyGet, kValueOut},
    {"FileName", Kind::PropertyGet, kValueOut},
    {"DeviceNodeName", Kind::PropertyGet, kValueOut},
    {"ProjectName", Kind::PropertyGet, kValueOut},
    {"PlatformID", Kind::PropertyGet, kValueOut},
    {"ShowHtmlDialog", Kind::Method, kDocDialog},
    {"ProductInstallPath", Kind::PropertyGet, kValueOut},
};

// IMunderHtmlDlgExternal
constexpr ParamInfo kExternalArguments[] = {{"pVal", Dir::OutRetval, "VARIANT*"}};
// A property put receives its new value as an input, so this entry is In where the getter above it
// has OutRetval.
constexpr ParamInfo kExternalReturn[] = {{"newVal", Dir::In, "VARIANT"}};
constexpr MemberInfo kExternalMembers[] = {
    {"Close", Kind::Method, kNoParams},
    {"dialogArguments", Kind::PropertyGet, kExternalArguments},
    {"dialogReturnValue", Kind::PropertyPut, kExternalReturn},
};

// ISimulatorHost and IOpenwaveHost
constexpr ParamInfo kKeyValue[] = {{"strKey", Dir::In, "BSTR"}, {"pstrValue", Dir::Out, "BSTR*"}};
// Used by ReqURL of both host interfaces: two inputs, then three outputs for the address, the MIME
// type and the response stream.
constexpr ParamInfo kReqUrl[] = {{"strNewURL", Dir::In, "BSTR"},
                                 {"strCurrentURL", Dir::In, "BSTR"},
                                 {"pstrResponseURL", Dir::Out, "BSTR*"},
                                 {"pstrMimeType", Dir::Out, "BSTR*"},
                                 {"ppstreamResponse", Dir::Out, "IStream**"}};
constexpr MemberInfo kOpenwaveHostMembers[] = {
    {"ReqURL", Kind::Method, kReqUrl},
    {"DBPingEvent", Kind::Method, kNoParams},
};
// GetCaps takes the first place here, which puts ReqURL second, unlike in the list above.
// HostTable follows this order.
constexpr MemberInfo kHostMembers[] = {
    {"GetCaps", Kind::Method, kKeyValue},
    {"ReqURL", Kind::Method, kReqUrl},
};

// ITellmarTransformAccess
constexpr ParamInfo kScriptImage[] = {{"pDomNodeListDispatch", Dir::In, "IDispatch*"},
                                      {"pstrImagePath", Dir::OutRetval, "BSTR*"}};
constexpr ParamInfo kScriptContents[] = {{"pDomNodeListDispatch", Dir::In, "IDispatch*"},
                                         {"pstrContents", Dir::OutRetval, "BSTR*"}};
// The two methods take the same input and differ only in the name of the returned string, so each
// has its own list.
constexpr MemberInfo kTransformMembers[] = {
    {"GetScriptImage", Kind::Method, kScriptImage},
    {"GetScriptContents", Kind::Method, kScriptContents},
};

// ISimulator
constexpr ParamInfo kSimStream[] = {{"pstm", Dir::In, "IStream*"}};
constexpr ParamInfo kSimFile[] = {{"strFilename", Dir::In, "BSTR"}};
constexpr ParamInfo kSimXml[] = {{"punk", Dir::In, "IUnknown*"}};
constexpr ParamInfo kSimHost[] = {{"psimhost", Dir::In, "ISimulatorHost*"}};
// Marked Out without Retval, as are the outputs of the other simulator methods below, so none of
// them is described as returning a value.
constexpr ParamInfo kSimPlatform[] = {{"pstrPlatformId", Dir::Out, "BSTR*"}};
constexpr ParamInfo kSimStatus[] = {{"strSystem", Dir::In, "BSTR"}, {"pstr", Dir::Out, "BSTR*"}};
constexpr ParamInfo kSimComponent[] = {{"strSystem", Dir::In, "BSTR"}, {"ppunk", Dir::Out, "IUnknown**"}};
constexpr ParamInfo kSimDrawArea[] = {{"pcx", Dir::Out, "int*"}, {"pcy", Dir::Out, "int*"}};
constexpr ParamInfo kSimActive[] = {{"bActive", Dir::In, "long"}};
constexpr ParamInfo kSimDrawMode[] = {{"nDrawMode", Dir::In, "int"}};
// The same stream argument as kSimStream with an address added, which is why LoadStream cannot
// reuse the list of InitFromStream.
constexpr ParamInfo kSimLoadStream[] = {{"pstm", Dir::In, "IStream*"}, {"strUrl", Dir::In, "BSTR"}};
constexpr ParamInfo kSimLoadSource[] = {{"strSource", Dir::In, "BSTR"}, {"strUrl", Dir::In, "BSTR"}};
constexpr ParamInfo kSimUrl[] = {{"strUrl", Dir::In, "BSTR"}};
// One list serves both ButtonDown and ButtonUp.
constexpr ParamInfo kSimKey[] = {{"lKey", Dir::In, "long"}};
constexpr ParamInfo kSimReset[] = {{"nType", Dir::In, "int"}};
// GetCaps borrows kKeyValue from the host section, so a change made there for ISimulatorHost
// reaches ISimulator too. The row order is the one SimulatorTable repeats.
constexpr MemberInfo kSimulatorMembers[] = {
    {"InitFromStream", Kind::Method, kSimStream},
    {"InitFromFile", Kind::Method, kSimFile},
    {"InitFromXML", Kind::Method, kSimXml},
    {"SetHost", Kind::Method, kSimHost},
    {"GetPlatformId", Kind::Method, kSimPlatform},
    {"GetCaps", Kind::Method, kKeyValue},
    {"GetStatus", Kind::Method, kSimStatus},
    {"GetComponent", Kind::Method, kSimComponent},
    {"GetDrawArea", Kind::Method, kSimDrawArea},
    {"SetActive", Kind::Method, kSimActive},
    {"SelectDrawMode", Kind::Method, kSimDrawMode},
    {"ClearDisplay", Kind::Method, kNoParams},
    {"LoadStream", Kind::Method, kSimLoadStream},
    {"LoadSource", Kind::Method, kSimLoadSource},
    {"FetchURL", Kind::Method, kSimUrl},
    {"ButtonDown", Kind::Method, kSimKey},
    {"ButtonUp", Kind::Method, kSimKey},
    {"Reset", Kind::Method, kSimReset},
};

// Each row takes its id from the interface's own kIid, so the id is not typed a second time here.
// The member list is matched by hand: a row with the wrong list would still compile, because the
// lists share one type.
constexpr InterfaceInfo kInterfaces[] = {
    {"IMunderTool", IMunderTool::kIid, "IMunderTool Interface", kToolMembers},
    {"IMunderDoc", IMunderDoc::kIid, "IMunderDoc Interface", kDocMembers},
    {"IMunderHtmlDlgExternal", IMunderHtmlDlgExternal::kIid, "IMunderHtmlDlgExternal Interface", kExternalMembers},
    {"IOpenwaveHost", IOpenwaveHost::kIid, "IOpenwaveHost Interface", kOpenwaveHostMembers},
    {"ITellmarTransformAccess", ITellmarTransformAccess::kIid, "ITellmarTransformAccess Interface", kTransformMembers},
    {"ISimulatorHost", ISimulatorHost::kIid, "ISimulatorHost Interface", kHostMembers},
    {"ISimulator", ISimulator::kIid, "ISimulator Interface", kSimulatorMembers},
};

// The numbers come from the enumerators themselves, so renumbering the enum carries over. A new
// enumerator still needs a row of its own.
constexpr EnumValueInfo kInsertHowValues[] = {
    {"insertInvalid", insertInvalid},
    {"insertBeforeBegin", insertBeforeBegin},
    {"insertAfterBegin", insertAfterBegin},
    {"insertInsideBeforeChild", insertInsideBeforeChild},
    {"insertInsideAfterChild", insertInsideAfterChild},
    {"insertBeforeEnd", insertBeforeEnd},
    {"insertAfterEnd", insertAfterEnd},
    {"insertReplaceSelection", insertReplaceSelection},
    {"insertCollapseSelection", insertCollapseSelection},
    {"insertAdjacent", insertAdjacent},
};
constexpr EnumInfo kEnums[] = {{"MunderToolInsertHow", kInsertHowValues}};

// Declared last because it refers to both kInterfaces and kEnums.
constexpr LibraryInfo kLibrary{
    "MunderLib", LIBID_MunderLib, 1, 0, 1033, "Munder Type Library", kInterfaces, kEnums,
};

}  // namespace

// The record is a compile-time constant, so the reference stays valid for the life of the module
// and can be used from any thread without a lock.
const com::LibraryInfo& Library() { return kLibrary; }

}  // namespace tellmar::munderlib
