// VARIANT values as JSON texts, the form in which they reach the script of an HTML page and come back.
#pragma once

#include <string>
#include <string_view>

#include "com/Variant.h"

namespace tellmar::com {

/// The JSON text of `value`: a string for VT_BSTR (NULL as ""), true or false
/// for VT_BOOL, a number for the integer and floating types (null for a
/// number JSON cannot hold, NaN and the infinities), and null for empty, null
/// and everything a page's script cannot receive (interfaces, error values).
/// A by-reference VARIANT gives the value it refers to.
std::string VariantToJson(const VARIANT& value);

/// Reads the JSON text `json` into `*value` (cleared first on success): a
/// string becomes VT_BSTR, true and false VT_BOOL, null VT_NULL, an integer
/// that fits 32 bits VT_I4 and any other number VT_R8. An object or an array
/// stays the JSON text it is, as VT_BSTR, for the caller's script to parse.
/// E_INVALIDARG (and `*value` untouched) when the text is not one JSON value
/// or nests deeper than 256 levels.
HRESULT VariantFromJson(std::string_view json, VARIANT* value);

}  // namespace tellmar::com
