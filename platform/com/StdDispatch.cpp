// The standard dispatch object: an IDispatch face over a name table, aggregated into the
// object it serves.
#include <atomic>
#include <new>

#include "com/ComObject.h"
#include "com/DispatchTable.h"

namespace tellmar::com {
namespace {

// Builds one heap object with two COM faces: an inner unknown that owns the reference count, and
// an IDispatch face that passes its IUnknown calls to a controlling unknown. With an outer object
// the face counts on that object, while the inner count is what keeps this one alive; without one
// both end at the same counter. Name lookups and calls go from the face through the Table
// functions, which check the reserved interface id, into the dispatch table. CreateStdDispatch
// hands out the inner unknown with one reference.
class StdDispatch;

// The inner, non-delegating unknown: it alone governs the dispatch object's life.
class InnerUnknown final : public IUnknown {
 public:
  explicit InnerUnknown(StdDispatch* owner) : owner_(owner) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

 private:
  // Points back to the object that contains this one, so it needs no reference.
  StdDispatch* owner_;
};

// The IDispatch face: its IUnknown is the controlling one (the outer object's, or the
// inner unknown when there is no outer object).
class DispatchFace final : public IDispatch {
 public:
  DispatchFace(StdDispatch* owner, IUnknown* controlling) : owner_(owner), controlling_(controlling) {}
  // Delegating keeps COM identity: asking the face for IUnknown gives the outer object's answer
  // when there is an outer object.
  HRESULT QueryInterface(REFIID riid, void** ppv) override { return controlling_->QueryInterface(riid, ppv); }
  ULONG AddRef() override { return controlling_->AddRef(); }
  ULONG Release() override { return controlling_->Release(); }
  HRESULT GetTypeInfoCount(UINT* pctinfo) override;
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) override;
  HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                 EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

 private:
  StdDispatch* owner_;
  IUnknown* controlling_;  // not held: the outer object holds us
};

// Both faces live inside this object, so their pointers are valid exactly as long as it is. The
// served object and the table are plain pointers that must outlive it.
class StdDispatch {
 public:
  // While the members are being built, the faces only store the addresses they are given, so
  // passing this and the address of inner_ is harmless. The module call here is paired with the
  // one in the destructor.
  StdDispatch(IUnknown* outer, void* object, const DispatchTable* table)
      : inner_(this), face_(this, outer ? outer : &inner_), object_(object), table_(table) {
    detail::ModuleObjectCreated();
  }
  ~StdDispatch() { detail::ModuleObjectDestroyed(); }

  InnerUnknown inner_;
  DispatchFace face_;
  void* object_;
  const DispatchTable* table_;
  // Starts at zero; CreateStdDispatch takes the first reference.
  std::atomic<ULONG> refs_{0};
};

HRESULT InnerUnknown::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (riid == IID_IUnknown) {
    *ppv = this;
    AddRef();
  } else if (riid == IID_IDispatch) {
    *ppv = &owner_->face_;
    // The reference is taken through the face because the caller will release it there. In an
    // aggregate it therefore lands on the outer object, and counting it on the inner unknown would
    // leave both counts unbalanced.
    owner_->face_.AddRef();
  } else {
    return E_NOINTERFACE;
  }
  return S_OK;
}

ULONG InnerUnknown::AddRef() { return ++owner_->refs_; }

ULONG InnerUnknown::Release() {
  // The new count is kept in a local because the counter is gone once the owner is deleted.
  ULONG left = --owner_->refs_;
  if (left == 0) delete owner_;
  return left;
}

HRESULT DispatchFace::GetTypeInfoCount(UINT* pctinfo) { return TableGetTypeInfoCount(pctinfo); }

HRESULT DispatchFace::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) { return TableGetTypeInfo(ppTInfo); }

HRESULT DispatchFace::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) {
  return TableGetIDsOfNames(*owner_->table_, riid, rgszNames, cNames, rgDispId);
}

HRESULT DispatchFace::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                             VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
  return TableInvoke(*owner_->table_, owner_->object_, dispIdMember, riid, wFlags, pDispParams, pVarResult, pExcepInfo,
                     puArgErr);
}

}  // namespace

// Reports zero type descriptions, in line with TableGetTypeInfo, which has none to give.
HRESULT TableGetTypeInfoCount(UINT* pctinfo) {
  if (!pctinfo) return E_POINTER;
  *pctinfo = 0;
  return S_OK;
}

HRESULT TableGetTypeInfo(ITypeInfo** ppTInfo) {
  // Clearing the pointer keeps a caller that overlooks the error from using an old one.
  if (ppTInfo) *ppTInfo = nullptr;
  return E_NOTIMPL;
}

HRESULT TableGetIDsOfNames(const DispatchTable& table, REFIID riid, LPOLESTR* rgszNames, UINT cNames,
                           DISPID* rgDispId) {
  // The parameter is reserved in IDispatch and must be IID_NULL.
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  return table.GetIDsOfNames(rgszNames, cNames, rgDispId);
}

HRESULT TableInvoke(const DispatchTable& table, void* object, DISPID dispIdMember, REFIID riid, WORD wFlags,
                    DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  return table.Invoke(object, dispIdMember, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
}

HRESULT CreateStdDispatch(IUnknown* outer, void* object, const DispatchTable* table, IUnknown** stdDispatch) {
  if (!stdDispatch) return E_POINTER;
  *stdDispatch = nullptr;
  // The table is validated once here, and the face then uses it without checking again.
  if (!object || !table || !table->Valid()) return E_INVALIDARG;
  // With nothrow, a failed allocation becomes an error code instead of an exception crossing the
  // COM boundary.
  auto* created = new (std::nothrow) StdDispatch(outer, object, table);
  if (!created) return E_OUTOFMEMORY;
  *stdDispatch = &created->inner_;
  // Raises the count from zero to one, which is the caller's reference. No reference is taken on
  // outer, as that would form a cycle.
  created->inner_.AddRef();
  return S_OK;
}

}  // namespace tellmar::com
