/*
 * Holds the MunderLib interfaces to one written-out contract from two sides: the C++ classes and
 * the description that munderlib::Library() returns at run time. The first tests compare
 * identifiers, slots, parameters and enum values with literals. The later ones drive small objects
 * through IDispatch by name, so a call runs from the helper through the standard dispatch and its
 * table into the C++ override, and the result comes back in a Variant. Expected and described
 * members are paired by position, so the order of declaration counts as much as the names.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "com/ComObject.h"
#include "com/InterfaceLayout.h"
#include "interfaces/MunderLib.h"
#include "interfaces/MunderLibInfo.h"

using tellmar::com::BstrView;
using tellmar::com::CallMethod;
using tellmar::com::ComEmbeddedObject;
using tellmar::com::ComPtr;
using tellmar::com::CreateStdDispatch;
using tellmar::com::FormatGuid;
using tellmar::com::GetProperty;
using tellmar::com::PutProperty;
using tellmar::com::Variant;
using tellmar::com::VirtualSlotOf;
namespace munderlib = tellmar::munderlib;

namespace {

// What the interfaces must look like to their peers, written out independently of the
// declarations: identifier, help string, and each member's name and slot.
struct Expected {
  const char* name;
  IID iid;
  // The same identifier typed out a second time, so that a wrong digit in kIid cannot simply agree
  // with itself.
  const char* iidText;
  std::vector<std::string> members;               // from slot 3 on
  std::vector<std::optional<std::size_t>> slots;  // of the C++ methods, in the same order
};

// The method pointers differ in type, so a parameter pack takes them and only their slot numbers
// are kept. Pass them in the order and number of the entry's member names, because the test reads
// both lists with one index.
template <class... M>
std::vector<std::optional<std::size_t>> Slots(M... methods) {
  return {VirtualSlotOf(methods)...};
}

// Entry i is compared with lib.interfaces[i], so the entries must keep the library's order. A
// property stands under its bare name in the member list but as its get_ or put_ method among the
// slots. DisplayName, for example, has index 6 in IMunderTool, and get_DisplayName must therefore
// sit in slot 9.
std::vector<Expected> ExpectedInterfaces() {
  return {
      {"IMunderTool",
       IMunderTool::kIid,
       "{F6183748-0000-4FE5-8172-27784A6E55EC}",
       {"GetMarkup", "GetFinalMarkup", "IsPlatformSupported", "GetInsertionExpression", "ActivateTool",
        "ShowPropertyDialog", "DisplayName", "ToolTip", "BitmapFile"},
       Slots(&IMunderTool::GetMarkup, &IMunderTool::GetFinalMarkup, &IMunderTool::IsPlatformSupported,
             &IMunderTool::GetInsertionExpression, &IMunderTool::ActivateTool, &IMunderTool::ShowPropertyDialog,
             &IMunderTool::get_DisplayName, &IMunderTool::get_ToolTip, &IMunderTool::get_BitmapFile)},
      {"IMunderDoc",
       IMunderDoc::kIid,
       "{F6183748-0001-4FE5-8172-27784A6E55EC}",
       {"GetMarkup", "DocumentTitle", "SelectedText", "FileName", "DeviceNodeName", "ProjectName", "PlatformID",
        "ShowHtmlDialog", "ProductInstallPath"},
       Slots(&IMunderDoc::GetMarkup, &IMunderDoc::get_DocumentTitle, &IMunderDoc::get_SelectedText,
             &IMunderDoc::get_FileName, &IMunderDoc::get_DeviceNodeName, &IMunderDoc::get_ProjectName,
             &IMunderDoc::get_PlatformID, &IMunderDoc::ShowHtmlDialog, &IMunderDoc::get_ProductInstallPath)},
      {"IMunderHtmlDlgExternal",
       IMunderHtmlDlgExternal::kIid,
       "{F6183748-0002-4FE5-8172-27784A6E55EC}",
       {"Close", "dialogArguments", "dialogReturnValue"},
       Slots(&IMunderHtmlDlgExternal::Close, &IMunderHtmlDlgExternal::get_dialogArguments,
             &IMunderHtmlDlgExternal::put_dialogReturnValue)},
      {"IOpenwaveHost",
       IOpenwaveHost::kIid,
       "{F6183748-0003-4FE5-8172-27784A6E55EC}",
       {"ReqURL", "DBPingEvent"},
       Slots(&IOpenwaveHost::ReqURL, &IOpenwaveHost::DBPingEvent)},
      {"ITellmarTransformAccess",
       ITellmarTransformAccess::kIid,
       "{A696AD38-6DE3-40D8-9D9F-988623C69EB4}",
       {"GetScriptImage", "GetScriptContents"},
       Slots(&ITellmarTransformAccess::GetScriptImage, &ITellmarTransformAccess::GetScriptContents)},
      {"ISimulatorHost",
       ISimulatorHost::kIid,
       "{3B991B51-903D-4E0F-A981-AB5B20519D81}",
       {"GetCaps", "ReqURL"},
       Slots(&ISimulatorHost::GetCaps, &ISimulatorHost::ReqURL)},
      {"ISimulator",
       ISimulator::kIid,
       "{AB7AADBB-8876-4DB0-BEF1-B1AB1CC0AE54}",
       {"InitFromStream", "InitFromFile", "InitFromXML", "SetHost", "GetPlatformId", "GetCaps", "GetStatus",
        "GetComponent", "GetDrawArea", "SetActive", "SelectDrawMode", "ClearDisplay", "LoadStream", "LoadSource",
        "FetchURL", "ButtonDown", "ButtonUp", "Reset"},
       Slots(&ISimulator::InitFromStream, &ISimulator::InitFromFile, &ISimulator::InitFromXML, &ISimulator::SetHost,
             &ISimulator::GetPlatformId, &ISimulator::GetCaps, &ISimulator::GetStatus, &ISimulator::GetComponent,
             &ISimulator::GetDrawArea, &ISimulator::SetActive, &ISimulator::SelectDrawMode, &ISimulator::ClearDisplay,
             &ISimulator::LoadStream, &ISimulator::LoadSource, &ISimulator::FetchURL, &ISimulator::ButtonDown,
             &ISimulator::ButtonUp, &ISimulator::Reset)},
  };
}

// Interfaces are a table pointer and nothing else, without a destructor slot.
template <class I>
constexpr bool kPlainInterface = sizeof(I) == sizeof(void*) &&
                                 !std::has_virtual_destructor_v<I> && std::is_base_of_v<IUnknown, I>;
// A data member or a second base with a table of its own would make an interface larger than one
// pointer. A virtual destructor would take up table entries and move the methods declared after
// it. Either change stops the build here, before a test can run.
static_assert(kPlainInterface<IUnknown> && kPlainInterface<IMunderTool> && kPlainInterface<IMunderDoc> &&
              kPlainInterface<IMunderHtmlDlgExternal> && kPlainInterface<IOpenwaveHost> &&
              kPlainInterface<ITellmarTransformAccess> && kPlainInterface<ISimulatorHost> &&
              kPlainInterface<ISimulator> && kPlainInterface<IStream> && kPlainInterface<IDispatch>);

TEST(MunderLib, LibraryIdentity) {
  const auto& lib = munderlib::Library();
  EXPECT_STREQ(lib.name, "MunderLib");
  EXPECT_EQ(FormatGuid(lib.libid), "{1034CA39-5552-417D-AC0D-0713EF70901F}");
  EXPECT_EQ(lib.libid, LIBID_MunderLib);
  EXPECT_EQ(lib.majorVersion, 1);
  EXPECT_EQ(lib.minorVersion, 0);
  EXPECT_EQ(lib.lcid, 1033u);
  EXPECT_STREQ(lib.helpString, "Munder Type Library");
}

TEST(MunderLib, InterfacesHaveTheirIdentifiersAndSlotOrder) {
  const auto& lib = munderlib::Library();
  auto expected = ExpectedInterfaces();
  // Fatal on purpose: the loop indexes both lists with i, and unequal lengths would read past the
  // end of the shorter one. The member count below is asserted for the same reason.
  ASSERT_EQ(lib.interfaces.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    const auto& info = lib.interfaces[i];
    SCOPED_TRACE(e.name);
    EXPECT_STREQ(info.name, e.name);
    EXPECT_EQ(FormatGuid(e.iid), e.iidText);
    EXPECT_EQ(info.iid, e.iid);
    EXPECT_EQ(std::string(info.helpString), std::string(e.name) + " Interface");
    ASSERT_EQ(info.members.size(), e.members.size());
    for (std::size_t m = 0; m < e.members.size(); ++m) {
      EXPECT_EQ(info.members[m].name, e.members[m]);
      // The three IUnknown methods fill slots 0 to 2, so member m belongs in slot 3 + m. Reset,
      // the eighteenth name of ISimulator, has index 17 and must be in slot 20. An empty optional
      // equals no number, so a slot that could not be determined fails here too.
      EXPECT_EQ(e.slots[m], 3 + m) << e.members[m];
    }
    const auto* table = munderlib::DispatchTableOf(e.iid);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->Valid());
  }
  // These anchor the count used above: with QueryInterface in slot 0 and Release in slot 2, slot 3
  // is the first one left for an interface's own members.
  EXPECT_EQ(VirtualSlotOf(&IUnknown::QueryInterface), 0u);
  EXPECT_EQ(VirtualSlotOf(&IUnknown::Release), 2u);
  // IDispatch is not among the interfaces the library describes, so the lookup answers with null.
  EXPECT_EQ(munderlib::DispatchTableOf(IID_IDispatch), nullptr);
}

// Each member's kind and parameters as the interface tables give them, in
// their words: direction, type and name, in order.
TEST(MunderLib, ParametersHaveTheirDirectionsAndTypes) {
  // Each text is a whole parameter list exactly as the loop below joins it, with "; " between
  // parameters and single spaces inside them. Spacing is part of the comparison. These four are
  // shared because several members have the same list.
  const std::string markup = "in BSTR* strPlatformID; in IMunderDoc* pMunderDoc; out BSTR* pstrMarkup";
  const std::string value = "out, retval BSTR* pVal";
  const std::string keyValue = "in BSTR strKey; out BSTR* pstrValue";
  const std::string reqUrl =
      "in BSTR strNewURL; in BSTR strCurrentURL; out BSTR* pstrResponseURL; out BSTR* pstrMimeType; "
      "out IStream** ppstreamResponse";
  // A row holds interface, member, kind and parameters. Rows follow the library's order, interface
  // by interface and member by member, and a member without parameters has an empty last field.
  const std::vector<std::vector<std::string>> expected = {
      {"IMunderTool", "GetMarkup", "method", markup},
      {"IMunderTool", "GetFinalMarkup", "method", markup},
      {"IMunderTool", "IsPlatformSupported", "method", "in BSTR strPlatformID"},
      {"IMunderTool", "GetInsertionExpression", "method",
       "in BSTR strPlatformID; in int iIndex; in IMunderDoc* pMunderDoc; out BSTR* pstrExpression; "
       "out MunderToolInsertHow* pInsertHow"},
      {"IMunderTool", "ActivateTool", "method", "in IMunderDoc* pMunderDoc; out VARIANT_BOOL* pbDetatchMe"},
      {"IMunderTool", "ShowPropertyDialog", "method", "in IMunderDoc* pMunderDoc"},
      {"IMunderTool", "DisplayName", "property get", value},
      {"IMunderTool", "ToolTip", "property get", value},
      {"IMunderTool", "BitmapFile", "property get", value},
      {"IMunderDoc", "GetMarkup", "method", "in BSTR strPlatformID; out, retval BSTR* pstrMarkup"},
      {"IMunderDoc", "DocumentTitle", "property get", value},
      {"IMunderDoc", "SelectedText", "property get", value},
      {"IMunderDoc", "FileName", "property get", value},
      {"IMunderDoc", "DeviceNodeName", "property get", value},
      {"IMunderDoc", "ProjectName", "property get", value},
      {"IMunderDoc", "PlatformID", "property get", value},
      {"IMunderDoc", "ShowHtmlDialog", "method", "in BSTR strUrl; in VARIANT* vtArgIn; out VARIANT* vtRetVal"},
      {"IMunderDoc", "ProductInstallPath", "property get", value},
      {"IMunderHtmlDlgExternal", "Close", "method", ""},
      {"IMunderHtmlDlgExternal", "dialogArguments", "property get", "out, retval VARIANT* pVal"},
      {"IMunderHtmlDlgExternal", "dialogReturnValue", "property put", "in VARIANT newVal"},
      {"IOpenwaveHost", "ReqURL", "method", reqUrl},
      {"IOpenwaveHost", "DBPingEvent", "method", ""},
      {"ITellmarTransformAccess", "GetScriptImage", "method",
       "in IDispatch* pDomNodeListDispatch; out, retval BSTR* pstrImagePath"},
      {"ITellmarTransformAccess", "GetScriptContents", "method",
       "in IDispatch* pDomNodeListDispatch; out, retval BSTR* pstrContents"},
      {"ISimulatorHost", "GetCaps", "method", keyValue},
      {"ISimulatorHost", "ReqURL", "method", reqUrl},
      {"ISimulator", "InitFromStream", "method", "in IStream* pstm"},
      {"ISimulator", "InitFromFile", "method", "in BSTR strFilename"},
      {"ISimulator", "InitFromXML", "method", "in IUnknown* punk"},
      {"ISimulator", "SetHost", "method", "in ISimulatorHost* psimhost"},
      {"ISimulator", "GetPlatformId", "method", "out BSTR* pstrPlatformId"},
      {"ISimulator", "GetCaps", "method", keyValue},
      {"ISimulator", "GetStatus", "method", "in BSTR strSystem; out BSTR* pstr"},
      {"ISimulator", "GetComponent", "method", "in BSTR strSystem; out IUnknown** ppunk"},
      {"ISimulator", "GetDrawArea", "method", "out int* pcx; out int* pcy"},
      {"ISimulator", "SetActive", "method", "in long bActive"},
      {"ISimulator", "SelectDrawMode", "method", "in int nDrawMode"},
      {"ISimulator", "ClearDisplay", "method", ""},
      {"ISimulator", "LoadStream", "method", "in IStream* pstm; in BSTR strUrl"},
      {"ISimulator", "LoadSource", "method", "in BSTR strSource; in BSTR strUrl"},
      {"ISimulator", "FetchURL", "method", "in BSTR strUrl"},
      {"ISimulator", "ButtonDown", "method", "in long lKey"},
      {"ISimulator", "ButtonUp", "method", "in long lKey"},
      {"ISimulator", "Reset", "method", "in int nType"},
  };
  // No expected row contains "in, out", so a parameter declared that way fails the comparison, as
  // does a value outside the enumeration, which comes out as "?".
  auto direction = [](tellmar::com::ParamDirection d) -> std::string {
    switch (d) {
      case tellmar::com::ParamDirection::In: return "in";
      case tellmar::com::ParamDirection::Out: return "out";
      case tellmar::com::ParamDirection::InOut: return "in, out";
      case tellmar::com::ParamDirection::OutRetval: return "out, retval";
    }
    return "?";
  };
  // Indexed with the numeric value of member.kind, so the order here must follow the enumerators,
  // and a further kind needs its name added.
  const char* kinds[] = {"method", "property get", "property put"};
  std::vector<std::vector<std::string>> declared;
  for (const auto& info : munderlib::Library().interfaces) {
    for (const auto& member : info.members) {
      std::string params;
      for (const auto& param : member.params) {
        // The separator goes in front of each parameter except the first, so a list neither starts
        // nor ends with one.
        if (!params.empty()) params += "; ";
        params += direction(param.direction) + " " + param.type + " " + param.name;
      }
      declared.push_back({info.name, member.name, kinds[static_cast<int>(member.kind)], params});
    }
  }
  // Comparing the complete lists also catches a member that is missing, added or moved, which a
  // search by name would not.
  EXPECT_EQ(declared, expected);
}

TEST(MunderLib, InsertionPositions) {
  const char* names[] = {"insertInvalid",           "insertBeforeBegin", "insertAfterBegin", "insertInsideBeforeChild",
                         "insertInsideAfterChild",  "insertBeforeEnd",   "insertAfterEnd",   "insertReplaceSelection",
                         "insertCollapseSelection", "insertAdjacent"};
  const auto& lib = munderlib::Library();
  ASSERT_EQ(lib.enums.size(), 1u);
  EXPECT_STREQ(lib.enums[0].name, "MunderToolInsertHow");
  ASSERT_EQ(lib.enums[0].values.size(), 10u);
  // The values run from 0 to 9 without a gap, so v serves both as the index into the two lists and
  // as the expected value.
  for (LONG v = 0; v < 10; ++v) {
    EXPECT_STREQ(lib.enums[0].values[v].name, names[v]);
    EXPECT_EQ(lib.enums[0].values[v].value, v);
  }
  // The loop reads the library's description; these two lines read the C++ enumerators, which
  // callers compile against.
  EXPECT_EQ(insertAdjacent, 9);
  EXPECT_EQ(insertInsideAfterChild, 4);
}

// A page document's interface object as tools see it: its life is the document's, and it
// answers IDispatch through the standard dispatch over MunderLib's table.
class FakeDoc final : public ComEmbeddedObject<IMunderDoc> {
 public:
  FakeDoc() {
    // The document's identity is passed as the outer unknown, and dispatch_ receives the inner
    // unknown of the new dispatch object. The cast picks the interface whose methods the table
    // describes. If creation leaves dispatch_ empty, QueryInterface below falls through to the
    // base class for IDispatch as well.
    CreateStdDispatch(Identity(), static_cast<IMunderDoc*>(this), munderlib::DispatchTableOf(IID_IMunderDoc),
                      dispatch_.ReleaseAndGetAddressOf());
  }
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    // The members of IMunderDoc start right after those of IUnknown, so the interface has no
    // IDispatch methods of its own. A request for IDispatch must therefore go to the inner
    // dispatch object, while the base class answers the rest.
    if (riid == IID_IDispatch && dispatch_) return dispatch_->QueryInterface(riid, ppv);
    return ComEmbeddedObject<IMunderDoc>::QueryInterface(riid, ppv);
  }
  // Puts the platform id into the markup so that a test can see the argument arrive:
  // "~alldevices:1.0" gives <wml for="~alldevices:1.0"/>. The caller owns the returned string.
  HRESULT GetMarkup(BSTR strPlatformID, BSTR* pstrMarkup) override {
    *pstrMarkup = SysAllocString(("<wml for=\"" + std::string(BstrView(strPlatformID)) + "\"/>").c_str());
    return S_OK;
  }
  HRESULT get_DocumentTitle(BSTR* pVal) override { return Text("Deck", pVal); }
  // S_FALSE is a success code, and pVal is left unwritten. The test below expects a caller by name
  // to see S_OK and an empty text for this.
  HRESULT get_SelectedText(BSTR* pVal) override { return pVal ? S_FALSE : E_POINTER; }
  HRESULT get_FileName(BSTR* pVal) override { return Text("/p/index.wml", pVal); }
  HRESULT get_DeviceNodeName(BSTR* pVal) override { return Text("All Devices", pVal); }
  HRESULT get_ProjectName(BSTR* pVal) override { return Text("p", pVal); }
  HRESULT get_PlatformID(BSTR* pVal) override { return Text("wap:1.1|openwave:3.1", pVal); }
  HRESULT ShowHtmlDialog(BSTR strUrl, VARIANT* vtArgIn, VARIANT* vtRetVal) override {
    lastUrl = BstrView(strUrl);
    // Either pointer may be null, and then nothing is copied but the call still succeeds.
    // VariantCopy gives the result its own copy, so the caller can clear argument and result
    // separately.
    if (vtRetVal && vtArgIn) VariantCopy(vtRetVal, vtArgIn);  // the page hands its argument back
    return S_OK;
  }
  HRESULT get_ProductInstallPath(BSTR* pVal) override { return Text("/opt/tellmar", pVal); }

  std::string lastUrl;

 private:
  // Common body of the text properties: a null target gives E_POINTER; otherwise the caller
  // receives a new string and must free it.
  static HRESULT Text(const char* text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocString(text);
    return S_OK;
  }
  // Held as the inner IUnknown and not as IDispatch. Under COM aggregation, an IDispatch pointer
  // taken from the inner object counts its references on the outer one, so keeping it here would
  // be a reference from the document to itself.
  ComPtr<IUnknown> dispatch_;
};

TEST(MunderLib, DocumentAnswersCallsByName) {
  // Declared before script, so the interface pointer is released while the document still exists.
  FakeDoc doc;
  ComPtr<IDispatch> script;
  ASSERT_EQ(doc.QueryInterface(IID_PPV_ARGS(script.ReleaseAndGetAddressOf())), S_OK);

  // The dispatch ids a compiled type library gives the document interface.
  const char* names[] = {"GetMarkup",   "DocumentTitle", "SelectedText",   "FileName",          "DeviceNodeName",
                         "ProjectName", "PlatformID",    "ShowHtmlDialog", "ProductInstallPath"};
  for (DISPID i = 0; i < 9; ++i) {
    // LPOLESTR points to writable characters, so the literal is copied into a string first.
    std::string name = names[i];
    LPOLESTR n[] = {name.data()};
    DISPID id = 0;
    ASSERT_EQ(script->GetIDsOfNames(IID_NULL, n, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    EXPECT_EQ(id, 0x60010000 + i) << name;
  }

  Variant value;
  // The name is found although its case differs from the declared DocumentTitle.
  ASSERT_EQ(GetProperty(script.Get(), "documenttitle", value.Out()), S_OK);
  EXPECT_EQ(value.ToString(), "Deck");
  ASSERT_EQ(GetProperty(script.Get(), "PlatformID", value.Out()), S_OK);
  EXPECT_EQ(value.ToString(), "wap:1.1|openwave:3.1");
  Variant platform[] = {Variant("~alldevices:1.0")};
  ASSERT_EQ(CallMethod(script.Get(), "GetMarkup", platform, value.Out()), S_OK);
  EXPECT_EQ(value.ToString(), "<wml for=\"~alldevices:1.0\"/>");
  ASSERT_EQ(GetProperty(script.Get(), "SelectedText", value.Out()), S_OK);  // nothing selected
  // value held the markup of the call before, so the empty text also shows that an old result does
  // not linger.
  EXPECT_EQ(value.ToString(), "");

  // Two arguments are given for three parameters. The third, vtRetVal, is a plain out parameter,
  // and its content comes back as the result of the call: the 3 passed as vtArgIn returns through
  // it.
  Variant dialogArgs[] = {Variant("dialog.htm"), Variant(LONG{3})};
  ASSERT_EQ(CallMethod(script.Get(), "ShowHtmlDialog", dialogArgs, value.Out()), S_OK);
  EXPECT_EQ(doc.lastUrl, "dialog.htm");
  EXPECT_EQ(value.ToInt(), 3);

  // An unknown name already fails when it is looked up, so no method of the document runs.
  EXPECT_EQ(GetProperty(script.Get(), "Selection", value.Out()), DISP_E_UNKNOWNNAME);
}

// Keeps what a caller does in public fields, closed and returned, and serves arguments, so a test
// can compare the object's state directly after a call by name. Unlike FakeDoc it has no dispatch
// of its own; the test builds one around it.
class FakeExternal final : public ComEmbeddedObject<IMunderHtmlDlgExternal> {
 public:
  HRESULT Close() override {
    closed = true;
    return S_OK;
  }
  HRESULT get_dialogArguments(VARIANT* pVal) override { return VariantCopy(pVal, &arguments.Get()); }
  // newVal still belongs to the caller, who may clear it after the call, so the object must keep a
  // copy.
  HRESULT put_dialogReturnValue(VARIANT newVal) override { return VariantCopy(returned.Ptr(), &newVal); }

  bool closed = false;
  Variant arguments{"args"};
  Variant returned;
};

TEST(MunderLib, DialogExternalObjectGetsAndPuts) {
  FakeExternal external;
  ComPtr<IUnknown> inner;
  // With a null outer unknown the dispatch object has an identity of its own, and IDispatch is
  // asked of it directly. external is declared first and so outlives both pointers to the dispatch
  // object.
  ASSERT_EQ(CreateStdDispatch(nullptr, static_cast<IMunderHtmlDlgExternal*>(&external),
                              munderlib::DispatchTableOf(IID_IMunderHtmlDlgExternal), inner.ReleaseAndGetAddressOf()),
            S_OK);
  ComPtr<IDispatch> page;
  ASSERT_EQ(inner.As(&page), S_OK);

  Variant value;
  ASSERT_EQ(GetProperty(page.Get(), "dialogArguments", value.Out()), S_OK);
  EXPECT_EQ(value.ToString(), "args");
  ASSERT_EQ(PutProperty(page.Get(), "DialogReturnValue", Variant(true)), S_OK);
  EXPECT_EQ(external.returned.ToBool(), true);
  // The name is known, so the lookup succeeds; the property only has a getter, and the put
  // therefore fails with DISP_E_MEMBERNOTFOUND and not with DISP_E_UNKNOWNNAME.
  EXPECT_EQ(PutProperty(page.Get(), "dialogArguments", Variant(LONG{1})), DISP_E_MEMBERNOTFOUND);
  // Close has no parameters and yields nothing, so a null result pointer is accepted.
  ASSERT_EQ(CallMethod(page.Get(), "close", {}, nullptr), S_OK);
  EXPECT_TRUE(external.closed);
}

}  // namespace
