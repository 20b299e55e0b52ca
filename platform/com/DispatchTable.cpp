// Dispatch name tables: name lookup, argument binding and the call.
#include "com/DispatchTable.h"

#include <strings.h>

namespace tellmar::com {
namespace {

// Maps names to dispatch ids, and ids plus call flags to a member whose stored caller does the
// real call. GetIDsOfNames and Invoke both number members through MemberDispId, so an id from the
// first finds its member in the second. Invoke pairs the caller's reversed arguments with the
// declared parameters as BoundArg records; the dispatch_detail helpers convert such inputs and
// store outputs. Names compare without regard to case, and a null name matches nothing.
bool SameName(const char* a, const char* b) { return a && b && ::strcasecmp(a, b) == 0; }

// Whether a member of this kind answers a call made with `flags`.
bool Answers(MemberKind kind, WORD flags) {
  // The put flags are tested first, so a call carrying one of them never reaches a method or a
  // get.
  if (flags & DISPATCH_PROPERTYPUTREF) return kind == MemberKind::PropertyPutRef;
  if (flags & DISPATCH_PROPERTYPUT) return kind == MemberKind::PropertyPut;
  if (kind == MemberKind::Method) return (flags & DISPATCH_METHOD) != 0;
  if (kind == MemberKind::PropertyGet) return (flags & DISPATCH_PROPERTYGET) != 0;
  return false;
}

// A left-out optional argument arrives as VT_ERROR DISP_E_PARAMNOTFOUND.
bool Missing(const VARIANT& v) { return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND; }

}  // namespace

// An explicit id wins. Otherwise the id is the base plus the number of distinct names before this
// one, so a property's get and put share an id. For members Size (get), Size (put), Name without
// explicit ids, the results are base+0, base+0 and base+1. Reordering or inserting members
// therefore changes automatic ids.
DISPID MemberDispId(const InterfaceInfo& info, std::size_t index) {
  if (index < info.members.size() && info.members[index].dispId != kAutoDispId) return info.members[index].dispId;
  constexpr DISPID kBase = 0x60010000;
  DISPID distinct = 0;
  for (std::size_t i = 0; i < index && i < info.members.size(); ++i) {
    bool seen = false;
    for (std::size_t j = 0; j < i && !seen; ++j) seen = SameName(info.members[j].name, info.members[i].name);
    // A repeated name was already counted at its first appearance; counting it again would shift
    // later ids.
    if (seen) continue;
    if (SameName(info.members[i].name, info.members[index].name)) return kBase + distinct;
    ++distinct;
  }
  return kBase + distinct;
}

namespace dispatch_detail {

bool IsOut(ParamDirection d) { return d != ParamDirection::In; }
bool Reads(ParamDirection d) { return d == ParamDirection::In || d == ParamDirection::InOut; }

// Converts into a separate variant, so the caller's argument keeps its type and value. A missing
// source means the argument was left out.
HRESULT Required(const BoundArg& arg, VARTYPE vt, Variant& out) {
  if (!arg.source) return DISP_E_BADPARAMCOUNT;
  return VariantChangeType(out.Ptr(), arg.source, 0, vt);
}

// Empty, null and a null pointer all succeed with *out null, so the member receives a null
// interface. Otherwise *out holds the reference QueryInterface added, which must be released
// later.
HRESULT InterfaceArg(const BoundArg& arg, REFIID iid, void** out) {
  *out = nullptr;
  if (!arg.source) return DISP_E_BADPARAMCOUNT;
  const VARIANT& v = *arg.source;
  if (v.vt == VT_EMPTY || v.vt == VT_NULL) return S_OK;
  if (v.vt != VT_UNKNOWN && v.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
  if (!v.punkVal) return S_OK;
  return SUCCEEDED(v.punkVal->QueryInterface(iid, out)) ? S_OK : DISP_E_TYPEMISMATCH;
}

// Takes over the value in either case: it moves to the sink, whose old content is released first,
// or is freed when nobody wants it.
void StoreOut(const BoundArg& arg, VARIANT& value) {
  if (arg.sink) {
    VariantClear(arg.sink);
    *arg.sink = value;
    // The bitwise copy gave the sink ownership; resetting the source keeps a later clear from
    // freeing the same content twice.
    VariantInit(&value);
  } else {
    VariantClear(&value);
  }
}

}  // namespace dispatch_detail

// Invoke indexes callers_ by member position, so members must be added in declaration order, one
// call apiece. A mismatch in index, slot or parameter count marks the whole table invalid, and
// Invoke then refuses to run.
void DispatchTable::Add(std::size_t index, std::optional<std::size_t> slot, std::size_t params, Caller caller) {
  if (index >= info_->members.size() || slot != info_->FirstSlot() + index ||
      params != info_->members[index].params.size()) {
    valid_ = false;
  }
  callers_.push_back(std::move(caller));
}

HRESULT DispatchTable::GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  // Unknown is also the marker the parameter search uses for "not found yet".
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  const auto& members = info_->members;
  HRESULT hr = DISP_E_UNKNOWNNAME;
  for (std::size_t m = 0; m < members.size(); ++m) {
    if (!SameName(members[m].name, names[0])) continue;
    ids[0] = MemberDispId(*info_, m);
    hr = S_OK;
    break;
  }
  if (FAILED(hr)) return hr;
  // Parameter names: their positions in the first member of that name that has them.
  for (UINT i = 1; i < count; ++i) {
    for (const MemberInfo& member : members) {
      if (!SameName(member.name, names[0])) continue;
      for (std::size_t p = 0; p < member.params.size() && ids[i] == DISPID_UNKNOWN; ++p) {
        if (SameName(member.params[p].name, names[i])) ids[i] = static_cast<DISPID>(p);
      }
    }
    // The search goes on after a miss, so the ids that can be resolved are still filled in.
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT DispatchTable::Invoke(void* object, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                              EXCEPINFO* excepInfo, UINT* argErr) const {
  if (!valid_ || !object) return E_UNEXPECTED;
  if (!params || params->cNamedArgs > params->cArgs || (params->cArgs && !params->rgvarg) ||
      (params->cNamedArgs && !params->rgdispidNamedArgs)) {
    return E_INVALIDARG;
  }
  // The result is treated as uninitialised memory: old content is overwritten, not released.
  if (result) VariantInit(result);

  // The member: a method when called as one, else the property get or put.
  const auto& members = info_->members;
  std::size_t chosen = members.size();
  for (std::size_t m = 0; m < members.size(); ++m) {
    if (MemberDispId(*info_, m) != id || !Answers(members[m].kind, flags)) continue;
    // A call flagged as both method and property get can match either kind; the method wins, else
    // the first match stays.
    if (chosen == members.size() || members[m].kind == MemberKind::Method) chosen = m;
  }
  if (chosen == members.size()) return DISP_E_MEMBERNOTFOUND;
  const MemberInfo& member = members[chosen];

  bool put = member.kind == MemberKind::PropertyPut || member.kind == MemberKind::PropertyPutRef;
  if (params->cNamedArgs > (put ? 1u : 0u)) return DISP_E_NONAMEDARGS;
  if (params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) return DISP_E_NONAMEDARGS;

  // Arguments in their natural order; a put's named new value comes last.
  std::vector<UINT> order;
  // With three arguments and none named, the order is 2, 1, 0. With one named it is 2, 1 and then
  // 0, the new value.
  for (UINT i = params->cArgs; i-- > params->cNamedArgs;) order.push_back(i);
  if (params->cNamedArgs == 1) order.push_back(0);

  // Known before binding, because a plain out parameter may use the result only if no return value
  // claims it.
  bool hasRetval = false;
  for (const ParamInfo& p : member.params) hasRetval |= p.direction == ParamDirection::OutRetval;

  std::vector<BoundArg> bound;
  std::size_t next = 0;
  bool resultTaken = false;
  for (const ParamInfo& p : member.params) {
    BoundArg b{p.direction, nullptr, nullptr, 0};
    if (p.direction == ParamDirection::OutRetval) {
      b.sink = result;
      resultTaken = true;
    } else if (next < order.size()) {
      // The index into rgvarg is kept so that a conversion error can be reported by the caller's
      // own numbering.
      b.position = order[next++];
      VARIANT* arg = &params->rgvarg[b.position];
      bool byRef = arg->vt == (VT_BYREF | VT_VARIANT);
      VARIANT* value = byRef ? arg->pvarVal : arg;
      if (byRef && !value) return E_INVALIDARG;
      // A left-out optional argument keeps its place in the order but has no source, just like one
      // never passed.
      if (p.direction != ParamDirection::Out && !Missing(*value)) b.source = value;
      if (byRef && p.direction != ParamDirection::In) b.sink = value;
    } else if (p.direction == ParamDirection::Out && !hasRetval && !resultTaken) {
      b.sink = result;
      resultTaken = true;
    }
    bound.push_back(b);
  }
  // Surplus arguments are an error; too few are noticed later, when a caller asks for a required
  // one.
  if (next < order.size()) return DISP_E_BADPARAMCOUNT;

  UINT badArg = 0;
  HRESULT memberResult = S_OK;
  // Two results come back: hr tells whether the arguments could be bound, memberResult what the
  // member returned. The second is reported as an exception with its code in scode.
  HRESULT hr = callers_[chosen](object, bound, &badArg, &memberResult);
  if (FAILED(hr)) {
    if (argErr && (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW)) *argErr = badArg;
    return hr;
  }
  if (FAILED(memberResult)) {
    if (excepInfo) {
      *excepInfo = EXCEPINFO{};
      excepInfo->scode = memberResult;
    }
    return DISP_E_EXCEPTION;
  }
  return S_OK;
}

}  // namespace tellmar::com
