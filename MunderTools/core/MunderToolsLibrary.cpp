// The descriptor of MUNDERTOOLSLib, as its type library declares it.
#include "mundertools/MunderToolsLibrary.h"

#include "mundertools/MunderTools.h"

namespace tellmar::mundertools {
namespace {

using com::InterfaceInfo;
using com::MemberInfo;
using com::ParamInfo;
using Dir = com::ParamDirection;
using Kind = com::MemberKind;

// Describes two COM interfaces as constant tables: parameter rows feed member rows, member rows
// feed interface rows, and those feed one library descriptor. Library hands the descriptor out,
// while EightBallDispatchTable joins its IEightBall part to the C++ accessors, so that a member
// asked for by name or dispatch id can reach its method. Method pointers carry no names, so the
// member rows and the pointer list have to keep the same order and change together. The descriptor
// data is constexpr and so is ready before any run-time initialisation.
constexpr ParamInfo kSetToolInfo[] = {{"guidTool", Dir::In, "GUID"}, {"strXMLFile", Dir::In, "BSTR"}};
// This row gives no dispatch id, unlike the IEightBall rows, so the member keeps MemberInfo's
// default.
constexpr MemberInfo kProxyMembers[] = {{"SetToolInfo", Kind::Method, kSetToolInfo}};

// The stock properties: each put takes the new value, each get returns it.
constexpr ParamInfo kBoolIn[] = {{"vbool", Dir::In, "VARIANT_BOOL"}};
// VARIANT_BOOL is a 16-bit type whose true is -1, so the type text must not be changed to a C++
// bool.
constexpr ParamInfo kBoolOut[] = {{"pbool", Dir::OutRetval, "VARIANT_BOOL*"}};
constexpr ParamInfo kColorIn[] = {{"clr", Dir::In, "OLE_COLOR"}};
constexpr ParamInfo kColorOut[] = {{"pclr", Dir::OutRetval, "OLE_COLOR*"}};
constexpr ParamInfo kLongIn[] = {{"val", Dir::In, "long"}};
constexpr ParamInfo kLongOut[] = {{"pval", Dir::OutRetval, "long*"}};
// Shared by the put and the putref rows of Font, MouseIcon and Picture, since both forms take the
// same plain IDispatch pointer.
constexpr ParamInfo kObjectIn[] = {{"pobj", Dir::In, "IDispatch*"}};
// By COM's rules an object returned this way carries a reference that the caller releases.
constexpr ParamInfo kObjectOut[] = {{"ppobj", Dir::OutRetval, "IDispatch**"}};
constexpr ParamInfo kTextIn[] = {{"strText", Dir::In, "BSTR"}};
// By COM's rules the returned string belongs to the caller, who frees it with SysFreeString.
constexpr ParamInfo kTextOut[] = {{"pstrText", Dir::OutRetval, "BSTR*"}};
// There is no matching "in" row because Window can only be read. The type is LONG_PTR, as in
// get_Window, because a handle has the width of a pointer and would not fit a long on every
// platform.
constexpr ParamInfo kWindowOut[] = {{"pHWND", Dir::OutRetval, "LONG_PTR*"}};

// The standard dispatch ids of the stock properties.
constexpr DISPID kAutoSize = -500, kBackColor = -501, kBackStyle = -502, kBorderColor = -503, kBorderStyle = -504,
                 kBorderWidth = -505, kDrawMode = -507, kDrawStyle = -508, kDrawWidth = -509, kFillColor = -510,
                 kFillStyle = -511, kFont = -512, kForeColor = -513, kEnabled = -514, kWindow = -515, kTabStop = -516,
                 kText = -517, kCaption = -518, kBorderVisible = -519, kAppearance = -520, kMousePointer = -521,
                 kMouseIcon = -522, kPicture = -523, kValid = -524;

// The row order is a contract with EightBallDispatchTable, which lists one method pointer for each
// row in this same order. The accessors of a property share one dispatch id, so the Kind column is
// what tells them apart: id -512 stands for putref, put and get of Font. Within a property the
// order is putref where there is one, then put, then get. To add a property, add its rows here and
// its pointers at the same place there.
constexpr MemberInfo kEightBallMembers[] = {
    {"AutoSize", Kind::PropertyPut, kBoolIn, kAutoSize},
    {"AutoSize", Kind::PropertyGet, kBoolOut, kAutoSize},
    {"BackColor", Kind::PropertyPut, kColorIn, kBackColor},
    {"BackColor", Kind::PropertyGet, kColorOut, kBackColor},
    {"BackStyle", Kind::PropertyPut, kLongIn, kBackStyle},
    {"BackStyle", Kind::PropertyGet, kLongOut, kBackStyle},
    {"BorderColor", Kind::PropertyPut, kColorIn, kBorderColor},
    {"BorderColor", Kind::PropertyGet, kColorOut, kBorderColor},
    {"BorderStyle", Kind::PropertyPut, kLongIn, kBorderStyle},
    {"BorderStyle", Kind::PropertyGet, kLongOut, kBorderStyle},
    {"BorderWidth", Kind::PropertyPut, kLongIn, kBorderWidth},
    {"BorderWidth", Kind::PropertyGet, kLongOut, kBorderWidth},
    {"DrawMode", Kind::PropertyPut, kLongIn, kDrawMode},
    {"DrawMode", Kind::PropertyGet, kLongOut, kDrawMode},
    {"DrawStyle", Kind::PropertyPut, kLongIn, kDrawStyle},
    {"DrawStyle", Kind::PropertyGet, kLongOut, kDrawStyle},
    {"DrawWidth", Kind::PropertyPut, kLongIn, kDrawWidth},
    {"DrawWidth", Kind::PropertyGet, kLongOut, kDrawWidth},
    {"FillColor", Kind::PropertyPut, kColorIn, kFillColor},
    {"FillColor", Kind::PropertyGet, kColorOut, kFillColor},
    {"FillStyle", Kind::PropertyPut, kLongIn, kFillStyle},
    {"FillStyle", Kind::PropertyGet, kLongOut, kFillStyle},
    {"Font", Kind::PropertyPutRef, kObjectIn, kFont},
    {"Font", Kind::PropertyPut, kObjectIn, kFont},
    {"Font", Kind::PropertyGet, kObjectOut, kFont},
    {"ForeColor", Kind::PropertyPut, kColorIn, kForeColor},
    {"ForeColor", Kind::PropertyGet, kColorOut, kForeColor},
    {"Enabled", Kind::PropertyPut, kBoolIn, kEnabled},
    {"Enabled", Kind::PropertyGet, kBoolOut, kEnabled},
    {"Window", Kind::PropertyGet, kWindowOut, kWindow},
    {"TabStop", Kind::PropertyPut, kBoolIn, kTabStop},
    {"TabStop", Kind::PropertyGet, kBoolOut, kTabStop},
    {"Text", Kind::PropertyPut, kTextIn, kText},
    {"Text", Kind::PropertyGet, kTextOut, kText},
    {"Caption", Kind::PropertyPut, kTextIn, kCaption},
    {"Caption", Kind::PropertyGet, kTextOut, kCaption},
    {"BorderVisible", Kind::PropertyPut, kBoolIn, kBorderVisible},
    {"BorderVisible", Kind::PropertyGet, kBoolOut, kBorderVisible},
    {"Appearance", Kind::PropertyPut, kLongIn, kAppearance},
    {"Appearance", Kind::PropertyGet, kLongOut, kAppearance},
    {"MousePointer", Kind::PropertyPut, kLongIn, kMousePointer},
    {"MousePointer", Kind::PropertyGet, kLongOut, kMousePointer},
    {"MouseIcon", Kind::PropertyPutRef, kObjectIn, kMouseIcon},
    {"MouseIcon", Kind::PropertyPut, kObjectIn, kMouseIcon},
    {"MouseIcon", Kind::PropertyGet, kObjectOut, kMouseIcon},
    {"Picture", Kind::PropertyPutRef, kObjectIn, kPicture},
    {"Picture", Kind::PropertyPut, kObjectIn, kPicture},
    {"Picture", Kind::PropertyGet, kObjectOut, kPicture},
    {"Valid", Kind::PropertyPut, kBoolIn, kValid},
    {"Valid", Kind::PropertyGet, kBoolOut, kValid},
};

// The IEightBall row must stay, because EightBallDispatchTable looks it up by IID and dereferences
// the result at once.
constexpr InterfaceInfo kInterfaces[] = {
    {"ISimpleToolProxy", IID_ISimpleToolProxy, "ISimpleToolProxy Interface", kProxyMembers},
    {"IEightBall", IID_IEightBall, "IEightBall Interface", kEightBallMembers, true},
};

// The 1 and 0 match the "1.0" in the description, so a version change has to touch both.
constexpr com::LibraryInfo kLibrary{
    "MUNDERTOOLSLib", LIBID_MUNDERTOOLSLib, 1, 0, 1033, "MunderTools 1.0 Type Library", kInterfaces, {},
};

}  // namespace

// The reference is to a constant with static storage, so callers may keep it for the whole run and
// must not free it.
const com::LibraryInfo& Library() { return kLibrary; }

// Built on the first call and shared by later ones. A function-local static is initialised once
// even when several threads arrive together, and a caller may keep the reference.
const com::DispatchTable& EightBallDispatchTable() {
  using I = IEightBall;
  // The pointers follow kEightBallMembers row by row: the first, put_AutoSize, belongs to the
  // first row, and the single get_Window sits between Enabled and TabStop as it does there.
  // Swapping two accessors of the same signature, such as put_DrawMode and put_DrawStyle, would
  // still compile but would send calls to the wrong property.
  static const com::DispatchTable table = com::DispatchTable::Of<I>(
      *kLibrary.FindInterface(IID_IEightBall), &I::put_AutoSize, &I::get_AutoSize, &I::put_BackColor, &I::get_BackColor,
      &I::put_BackStyle, &I::get_BackStyle, &I::put_BorderColor, &I::get_BorderColor, &I::put_BorderStyle,
      &I::get_BorderStyle, &I::put_BorderWidth, &I::get_BorderWidth, &I::put_DrawMode, &I::get_DrawMode,
      &I::put_DrawStyle, &I::get_DrawStyle, &I::put_DrawWidth, &I::get_DrawWidth, &I::put_FillColor, &I::get_FillColor,
      &I::put_FillStyle, &I::get_FillStyle, &I::putref_Font, &I::put_Font, &I::get_Font, &I::put_ForeColor,
      &I::get_ForeColor, &I::put_Enabled, &I::get_Enabled, &I::get_Window, &I::put_TabStop, &I::get_TabStop,
      &I::put_Text, &I::get_Text, &I::put_Caption, &I::get_Caption, &I::put_BorderVisible, &I::get_BorderVisible,
      &I::put_Appearance, &I::get_Appearance, &I::put_MousePointer, &I::get_MousePointer, &I::putref_MouseIcon,
      &I::put_MouseIcon, &I::get_MouseIcon, &I::putref_Picture, &I::put_Picture, &I::get_Picture, &I::put_Valid,
      &I::get_Valid);
  return table;
}

}  // namespace tellmar::mundertools
