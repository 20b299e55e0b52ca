// Calling a member of any IDispatch by name.
#include "com/Dispatch.h"

#include <string>
#include <vector>

namespace tellmar::com {

// Turns a member name into a dispatch id, then calls that id with the arguments reversed into a
// DISPPARAMS block. The property and method helpers below are thin wrappers that choose the flag,
// arguments and result. A failed name lookup returns before anything is invoked.
HRESULT InvokeByName(IDispatch* object, std::string_view name, WORD flags, std::span<const Variant> args,
                     VARIANT* result) {
  if (!object) return E_POINTER;
  std::string nameText(name);
  LPOLESTR names[] = {nameText.data()};
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return hr;

  // The callee takes its arguments last first; they stay the caller's (shallow copies).
  std::vector<VARIANT> reversed;
  for (auto arg = args.rbegin(); arg != args.rend(); ++arg) reversed.push_back(arg->Get());
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && !reversed.empty()) {
    // A put must label its new value with DISPID_PROPERTYPUT. After the reversal the value, passed
    // last, sits at index 0, where the one named argument belongs.
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  EXCEPINFO excep{};
  UINT argErr = 0;
  hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &excep, &argErr);
  // The callee hands over these strings, so they are freed on success and failure alike;
  // SysFreeString accepts null.
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrHelpFile);
  // The member's own failure code is more useful than the generic DISP_E_EXCEPTION.
  if (hr == DISP_E_EXCEPTION && FAILED(excep.scode)) return excep.scode;
  return hr;
}

HRESULT GetProperty(IDispatch* object, std::string_view name, VARIANT* result) {
  return InvokeByName(object, name, DISPATCH_PROPERTYGET, {}, result);
}

HRESULT PutProperty(IDispatch* object, std::string_view name, const Variant& value) {
  return InvokeByName(object, name, DISPATCH_PROPERTYPUT, std::span<const Variant>(&value, 1), nullptr);
}

HRESULT CallMethod(IDispatch* object, std::string_view name, std::span<const Variant> args, VARIANT* result) {
  return InvokeByName(object, name, DISPATCH_METHOD, args, result);
}

}  // namespace tellmar::com
