// The demonstration tool: its answers, shaking, its dialog and its mark-up.
#include "mundertools/EightBall.h"

#include <chrono>
#include <cstdlib>

#include "mundertools/MunderToolsLibrary.h"

namespace tellmar::mundertools {

// Serves one current answer, drawn from a fixed table of HTML fragments, as the tool's markup.
// Construction seeds the C random generator and draws the first answer; the property dialog, run
// through a replaceable callback, gets the object itself and may change that answer, which is kept
// only if the dialog ends with OK. The tick source and the dialog callback are shared by all
// instances, so a replacement tick source affects only objects made after it is set.
const std::array<std::string_view, 22> kEightBallAnswers = {
    "<P>YOU MAY RELY ON IT</P>",
    "<P>MY SOURCES SAY NO</P>",
    "<P>YES DEFINETELY</P>",
    "<P>CONCENTRATE AND ASK AGAIN</P>",
    "<P>REPLY HAZY TRY AGAIN</P>",
    "<P>BETTER NOT TELL YOU NOW</P>",
    "<P>AS I SEE IT, YES</P>",
    "<P>OUTLOOK NOT SO GOOD</P>",
    "<P>IT IS DECIDEDLY SO</P>",
    "<P>DONT COUNT ON IT</P>",
    "<P>VERY DOUBTFUL</P>",
    "<P>WITHOUT A DOUBT</P>",
    "<P>MOST LIKELY</P>",
    "<P>IT IS CERTAIN</P>",
    "<P>CANNOT PREDICT NOW</P>",
    "<P>SIGNS POINT TO YES</P>",
    "<P>MY REPLY IS NO</P>",
    "<P>YES</P>",
    "<P>NO</P>",
    "<P>OUTLOOK GOOD</P>",
    "<P>YOU'RE MAKING MY BRAIN HURT</P>",
    "<P>ASK AGAIN LATER</P><P>THE ANSWER IS 42</P>",
};

namespace {

using com::BstrView;

// The cast to DWORD wraps about every 49.7 days, which does no harm to a value used only as a
// seed.
DWORD SystemTickCount() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<DWORD>(ms.count());
}

EightBallTickSource gTickSource = &SystemTickCount;
EightBallDialogRunner gDialogRunner = nullptr;

// The length is passed along because a string_view need not end in a null. On success the caller
// owns the string and frees it.
HRESULT ReturnText(std::string_view text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

// Null brings back the system clock, so the constructor can call the source without a check.
void SetEightBallTickSource(EightBallTickSource source) { gTickSource = source ? source : &SystemTickCount; }
// Null is kept as it is: ShowPropertyDialog then counts as having no dialog and fails.
void SetEightBallDialogRunner(EightBallDialogRunner runner) { gDialogRunner = runner; }
EightBallDialogRunner GetEightBallDialogRunner() { return gDialogRunner; }

CEightBall::CEightBall() {
  // The generator is shared by the process, and equal ticks give equal seeds: a fixed tick source
  // makes the first answer repeatable.
  std::srand(gTickSource());
  Shake();
}

void CEightBall::Shake() {
  // The remainder keeps the index within the table: a draw of 45 gives 45 % 22 = 1, "MY SOURCES
  // SAY NO". The same answer may come up twice running.
  answer_ = kEightBallAnswers[static_cast<std::size_t>(std::rand()) % kEightBallAnswers.size()];
}

HRESULT CEightBall::GetMarkup(BSTR*, IMunderDoc*, BSTR* pstrMarkup) { return ReturnText(answer_, pstrMarkup); }

HRESULT CEightBall::GetFinalMarkup(BSTR* strPlatformID, IMunderDoc* pMunderDoc, BSTR* pstrMarkup) {
  return GetMarkup(strPlatformID, pMunderDoc, pstrMarkup);
}

HRESULT CEightBall::IsPlatformSupported(BSTR) { return S_OK; }

// Offers a single insertion point, index 0: an XPath for any element with a p child. The insertion
// mode is optional and is written only once the expression has been allocated.
HRESULT CEightBall::GetInsertionExpression(BSTR, int iIndex, IMunderDoc*, BSTR* pstrExpression,
                                           MunderToolInsertHow* pInsertHow) {
  if (!pstrExpression) return E_POINTER;
  if (iIndex != 0) return 1413;  // no further insertion points
  HRESULT hr = ReturnText("//*[child::p]", pstrExpression);
  if (SUCCEEDED(hr) && pInsertHow) *pInsertHow = insertInsideAfterChild;
  return hr;
}

HRESULT CEightBall::ActivateTool(IMunderDoc* pMunderDoc, VARIANT_BOOL* pbDetatchMe) {
  if (!pbDetatchMe) return E_POINTER;
  // The detach flag stays as the caller set it, so the caller asks GetMarkup.
  return ShowPropertyDialog(pMunderDoc);
}

HRESULT CEightBall::ShowPropertyDialog(IMunderDoc*) {
  const std::string_view before = answer_;
  // The runner may change answer_ through the reference, hence the copy taken before it.
  const int ended = gDialogRunner ? gDialogRunner(*this) : kEightBallNoDialog;
  if (ended == kEightBallOk) return S_OK;
  answer_ = before;
  // A dialog that could not be shown changed nothing, and says so.
  return ended == kEightBallCancel ? S_FALSE : E_FAIL;
}

HRESULT CEightBall::get_DisplayName(BSTR* pVal) { return ReturnText("8 Ball", pVal); }
HRESULT CEightBall::get_ToolTip(BSTR* pVal) { return ReturnText("Shake me!", pVal); }
HRESULT CEightBall::get_BitmapFile(BSTR* pVal) { return ReturnText("C:\\FOO.BMP", pVal); }

HRESULT CEightBall::GetTypeInfoCount(UINT* pctinfo) { return com::TableGetTypeInfoCount(pctinfo); }

HRESULT CEightBall::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) { return com::TableGetTypeInfo(ppTInfo); }

// Resolves names from the same table that Invoke dispatches on, so the ids given out here match;
// the locale is ignored.
HRESULT CEightBall::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) {
  return com::TableGetIDsOfNames(EightBallDispatchTable(), riid, rgszNames, cNames, rgDispId);
}

HRESULT CEightBall::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                           VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
  return com::TableInvoke(EightBallDispatchTable(), static_cast<IEightBall*>(this), dispIdMember, riid, wFlags,
                          pDispParams, pVarResult, pExcepInfo, puArgErr);
}

HRESULT CEightBall::PutObject(com::ComPtr<IDispatch>& field, IDispatch* value) {
  field = com::ComPtr<IDispatch>(value);
  return S_OK;
}

HRESULT CEightBall::GetObject(const com::ComPtr<IDispatch>& field, IDispatch** value) {
  if (!value) return E_POINTER;
  *value = field.Get();
  // The caller receives its own reference and must release it; an empty field gives null with
  // S_OK.
  if (*value) (*value)->AddRef();
  return S_OK;
}

HRESULT CEightBall::PutText(com::Bstr& field, BSTR value) {
  // Copying before touching the field leaves the old text in place when memory runs out.
  com::Bstr copy(BstrView(value));
  if (value && copy.IsNull()) return E_OUTOFMEMORY;
  field = std::move(copy);
  // A null value leaves the field reset rather than holding a copy.
  if (!value) field.Reset();
  return S_OK;
}

HRESULT CEightBall::GetText(const com::Bstr& field, BSTR* value) {
  if (!value) return E_POINTER;
  *value = field.Copy();
  return S_OK;
}

}  // namespace tellmar::mundertools
