// Fuzz target: the JSON an HTML dialog's page hands back (its dialogReturnValue) and the
// argument JSON put into the page, read into VARIANTs and written again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "com/Bstr.h"
#include "com/VariantJson.h"
#include "shell/HtmlDialogBridge.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;

namespace {

bool IsNumber(const VARIANT& v) { return v.vt == VT_I4 || v.vt == VT_R8; }
double NumberOf(const VARIANT& v) { return v.vt == VT_I4 ? v.lVal : v.dblVal; }

// Numbers compare by value: 5e4 reads as a double and is written as 50000, an integer.
bool SameValue(const VARIANT& a, const VARIANT& b) {
  if (IsNumber(a) && IsNumber(b)) return NumberOf(a) == NumberOf(b);
  if (a.vt != b.vt) return false;
  switch (a.vt) {
    case VT_BSTR: return tellmar::com::BstrView(a.bstrVal) == tellmar::com::BstrView(b.bstrVal);
    case VT_BOOL: return a.boolVal == b.boolVal;
    default: return true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string json(AsText(data, size));
  // The page's message as the dialog receives it.
  std::string result;
  CHtmlDlgExternal external(&result);
  external.OnMessage("R" + json);

  tellmar::com::Variant value;
  if (FAILED(tellmar::com::VariantFromJson(json, value.Ptr()))) {
    Check(value.Type() == VT_EMPTY, "a refused text leaves the value untouched");
    return 0;
  }
  // What was read is written as JSON that reads back as the same value; a number past what
  // a double holds (read as an infinity, as a page's script would) is written as null.
  const std::string written = tellmar::com::VariantToJson(value.Get());
  tellmar::com::Variant again;
  Check(SUCCEEDED(tellmar::com::VariantFromJson(written, again.Ptr())), "written JSON reads back");
  if (value.Type() == VT_R8 && !std::isfinite(value.Get().dblVal)) {
    Check(written == "null", "an infinity is written as null");
  } else {
    Check(SameValue(value.Get(), again.Get()), "written JSON reads back as the same value");
  }
  // The argument as the page's bridge script carries it.
  const std::string script = HtmlDialogBridgeScript(&written);
  Check(!script.empty(), "a bridge script");
  return 0;
}
