// Values and automation objects between duktape and the COM layer.
#include "ScriptBinding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "base/Utf8.h"
#include "com/Variant.h"

namespace tellmar::mundertools::script {
namespace {

using com::Variant;

// Presents COM objects to a duktape script as plain objects and converts the values that cross in
// either direction. Each bound function carries its member's index as its magic number; a call
// reads the raw pointers back from hidden properties of `this`, turns the arguments into VARIANTs,
// invokes by name and pushes the result. Failures become script errors. Methods that wait for the
// user also pause the run's clock, which sits in the heap stash and so has to be set before such a
// method is called.
constexpr const char* kObjectKey = DUK_HIDDEN_SYMBOL("dispatch");
constexpr const char* kInfoKey = DUK_HIDDEN_SYMBOL("info");
constexpr const char* kClockKey = DUK_HIDDEN_SYMBOL("clock");
constexpr const char* kWaitsKey = DUK_HIDDEN_SYMBOL("waits");

// Null when no clock was stored, since duk_get_pointer gives null for a value that is no pointer;
// CallMember then makes the call untimed.
OutCallClock* ClockOf(duk_context* ctx) {
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, kClockKey);
  auto* clock = static_cast<OutCallClock*>(duk_get_pointer(ctx, -1));
  duk_pop_2(ctx);
  return clock;
}

// The object, descriptor and user-waiting methods behind `this` of a bound member.
bool ThisObject(duk_context* ctx, IDispatch** object, const com::InterfaceInfo** info, const UserWaits** waits) {
  duk_push_this(ctx);
  if (!duk_is_object(ctx, -1)) {
    duk_pop(ctx);
    return false;
  }
  // Each push moves the `this` object one slot further down, hence -1, -2 and -3 for the same
  // object. A foreign `this` lacks these keys and yields null pointers.
  duk_get_prop_string(ctx, -1, kObjectKey);
  *object = static_cast<IDispatch*>(duk_get_pointer(ctx, -1));
  duk_get_prop_string(ctx, -2, kInfoKey);
  *info = static_cast<const com::InterfaceInfo*>(duk_get_pointer(ctx, -1));
  duk_get_prop_string(ctx, -3, kWaitsKey);
  *waits = static_cast<const UserWaits*>(duk_get_pointer(ctx, -1));
  duk_pop_n(ctx, 4);
  // `*waits` may be null: the object then has no method that waits for the user.
  return *object && *info;
}

// One call of member `index` (the function's magic) with the call's arguments.
duk_ret_t CallMember(duk_context* ctx, WORD flags) {
  IDispatch* object = nullptr;
  const com::InterfaceInfo* info = nullptr;
  const UserWaits* waits = nullptr;
  if (!ThisObject(ctx, &object, &info, &waits)) return duk_type_error(ctx, "not an automation object");
  const int index = duk_get_current_magic(ctx);
  // Magic is a signed 16-bit number, so an index above 32767 comes back negative and is refused
  // here too: 40000 would read as -25536.
  if (index < 0 || static_cast<std::size_t>(index) >= info->members.size()) return DUK_RET_RANGE_ERROR;
  const char* name = info->members[index].name;

  std::vector<Variant> args(static_cast<std::size_t>(duk_get_top(ctx)));
  for (std::size_t i = 0; i < args.size(); ++i) ToVariant(ctx, static_cast<duk_idx_t>(i), args[i].Ptr());
  Variant result;
  const bool waitsForUser =
      waits && std::find(waits->methods.begin(), waits->methods.end(), name) != waits->methods.end();
  // Any other member gets no clock, so the time it takes counts against the script's limit.
  OutCallClock* clock = waitsForUser ? ClockOf(ctx) : nullptr;
  if (clock) clock->Leave();
  HRESULT hr = com::InvokeByName(object, name, flags, args, flags == DISPATCH_PROPERTYPUT ? nullptr : result.Ptr());
  if (clock) {
    // Success codes never name how a wait went.
    const bool unanswered = FAILED(hr) && hr == waits->unanswered;
    const bool stopped = FAILED(hr) && hr == waits->stopped;
    // Has to follow every Leave, failed calls included: while a wait is open the run's time check
    // never fires. An answered dialog that stood open for 5 s moves the deadline on by 5 s; an
    // unanswered or stopped one moves nothing.
    clock->Return(unanswered || stopped);
    if (stopped) {
      // A script can catch the error thrown next, so the run is marked as stopped first; later
      // check points then keep failing.
      clock->StopByUser();
      return duk_range_error(ctx, "%s: stopped by the user", name);
    }
    if (unanswered) return 0;  // no value, as from a dialog that gave none
  }
  if (FAILED(hr)) {
    return duk_generic_error(ctx, "%s failed (0x%08X)", name, static_cast<unsigned>(hr));
  }
  if (flags == DISPATCH_PROPERTYPUT) return 0;
  PushVariant(ctx, result.Get());
  return 1;
}

duk_ret_t Method(duk_context* ctx) { return CallMember(ctx, DISPATCH_METHOD); }
duk_ret_t Getter(duk_context* ctx) { return CallMember(ctx, DISPATCH_PROPERTYGET); }
duk_ret_t Setter(duk_context* ctx) { return CallMember(ctx, DISPATCH_PROPERTYPUT); }

void PushUtf8(duk_context* ctx, std::string_view text) { duk_push_lstring(ctx, text.data(), text.size()); }

}  // namespace

// The stash belongs to the heap and is out of the script's reach. Only the pointer is kept, so the
// clock must last as long as calls can be made.
void SetOutCallClock(duk_context* ctx, OutCallClock* clock) {
  duk_push_heap_stash(ctx);
  duk_push_pointer(ctx, clock);
  duk_put_prop_string(ctx, -2, kClockKey);
  duk_pop(ctx);
}

void PushDispatchObject(duk_context* ctx, IDispatch* object, const com::InterfaceInfo& info, const UserWaits* waits) {
  // No finalizer gives the reference back: the run holds it, so that releasing it needs no
  // call into a heap whose script may have been stopped.
  duk_push_object(ctx);
  duk_push_pointer(ctx, object);
  duk_put_prop_string(ctx, -2, kObjectKey);
  duk_push_pointer(ctx, const_cast<com::InterfaceInfo*>(&info));
  duk_put_prop_string(ctx, -2, kInfoKey);
  duk_push_pointer(ctx, const_cast<UserWaits*>(waits));
  duk_put_prop_string(ctx, -2, kWaitsKey);

  // `m` also counts the members skipped below, so the magic remains the position in `info.members`
  // that CallMember looks up.
  for (std::size_t m = 0; m < info.members.size(); ++m) {
    const com::MemberInfo& member = info.members[m];
    const auto magic = static_cast<duk_int_t>(m);
    if (member.kind == com::MemberKind::Method) {
      duk_push_c_function(ctx, Method, DUK_VARARGS);
      duk_set_magic(ctx, -1, magic);
      duk_put_prop_string(ctx, -2, member.name);
      continue;
    }
    if (member.kind == com::MemberKind::PropertyPutRef) continue;  // a script assigns by value
    // A property: a getter or a setter, joined with its other half when one was set before.
    duk_push_string(ctx, member.name);
    const bool get = member.kind == com::MemberKind::PropertyGet;
    duk_push_c_function(ctx, get ? Getter : Setter, get ? 0 : 1);
    duk_set_magic(ctx, -1, magic);
    // Object, name and function lie at -3, -2 and -1. Only the half named by the flags is set, so
    // a getter defined earlier survives when its setter arrives; the property must be configurable
    // for that second definition to be accepted.
    duk_def_prop(ctx, -3,
                 (get ? DUK_DEFPROP_HAVE_GETTER : DUK_DEFPROP_HAVE_SETTER) | DUK_DEFPROP_SET_ENUMERABLE |
                     DUK_DEFPROP_SET_CONFIGURABLE);
  }
}

// `out` must already be an initialised VARIANT, because its old content is released first.
void ToVariant(duk_context* ctx, duk_idx_t index, VARIANT* out) {
  VariantClear(out);
  switch (duk_get_type(ctx, index)) {
    case DUK_TYPE_UNDEFINED:
    case DUK_TYPE_NONE: return;  // VT_EMPTY
    case DUK_TYPE_BOOLEAN:
      out->vt = VT_BOOL;
      out->boolVal = duk_get_boolean(ctx, index) ? VARIANT_TRUE : VARIANT_FALSE;
      return;
    case DUK_TYPE_NUMBER: {
      double d = duk_get_number(ctx, index);
      // Whole numbers in LONG's range become VT_I4, the rest VT_R8: 3 gives VT_I4, while 2.5 and
      // 2147483648 give VT_R8. NaN fails the first comparison, infinity the range, and -0 is kept
      // as a double so that its sign is not lost.
      if (std::nearbyint(d) == d && d >= std::numeric_limits<LONG>::min() && d <= std::numeric_limits<LONG>::max() &&
          !(d == 0 && std::signbit(d))) {
        out->vt = VT_I4;
        out->lVal = static_cast<LONG>(d);
      } else {
        out->vt = VT_R8;
        out->dblVal = d;
      }
      return;
    }
    case DUK_TYPE_STRING: {
      duk_size_t length = 0;
      const char* text = duk_get_lstring(ctx, index, &length);
      std::string utf8 = Utf8FromScript(std::string_view(text, length));
      out->vt = VT_BSTR;
      // The length is passed along, so a zero character inside the text does not cut it short.
      out->bstrVal = SysAllocStringLen(utf8.data(), static_cast<UINT>(utf8.size()));
      return;
    }
    default:
      out->vt = VT_NULL;  // objects, buffers and pointers have no automation form here
      return;
  }
}

void PushVariant(duk_context* ctx, const VARIANT& value) {
  const VARIANT* v = &value;
  while (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
  switch (v->vt) {
    case VT_EMPTY: duk_push_undefined(ctx); return;
    case VT_BOOL: duk_push_boolean(ctx, v->boolVal != VARIANT_FALSE); return;
    case VT_BSTR: PushUtf8(ctx, com::BstrView(v->bstrVal)); return;
    default: {
      Variant number;
      // Every remaining type goes through a double, the script's only number type here; what does
      // not convert becomes null.
      if (SUCCEEDED(VariantChangeType(number.Ptr(), v, 0, VT_R8))) {
        duk_push_number(ctx, number.Get().dblVal);
      } else {
        duk_push_null(ctx);
      }
      return;
    }
  }
}

// Decodes the text one code point at a time, joins surrogate pairs and writes plain UTF-8. Input
// that cannot be decoded gives U+FFFD, and at least one byte is consumed each time, so the loop
// ends.
std::string Utf8FromScript(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  // Decodes one sequence of up to four bytes, leniently: duktape's strings are its own.
  auto next = [&]() -> char32_t {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = b(i);
    // A continuation byte (0x80 to 0xBF) cannot start a sequence and gets length 0.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) {
      ++i;
      return 0xFFFD;
    }
    // The mask keeps the lead's payload bits: for length 2 it is 0x1F, so C3 A9 gives 3, then (3
    // << 6) | 0x29 = 0xE9.
    char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
      if ((b(i + k) & 0xC0) != 0x80) {
        // Skips the lead alone, so the byte that broke the sequence is read again as a possible
        // start.
        ++i;
        return 0xFFFD;
      }
      c = (c << 6) | (b(i + k) & 0x3F);
    }
    i += length;
    return c;
  };
  while (i < text.size()) {
    char32_t c = next();
    // `next` reads its lead byte unchecked, hence the test that text is left.
    if (c >= 0xD800 && c < 0xDC00 && i < text.size()) {
      std::size_t at = i;
      char32_t low = next();
      if (low >= 0xDC00 && low < 0xE000) {
        // For 0xD83D and 0xDE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
        utf8::Append(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        continue;
      }
      // No low half followed: go back, so that what was read ahead is decoded in its own right. A
      // lone 0xD83D before "A" gives U+FFFD, then "A".
      i = at;
    }
    utf8::Append(out, (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF ? 0xFFFD : c);
  }
  return out;
}

}  // namespace tellmar::mundertools::script
