// The demonstration tool: a ball that holds one of 22 answers, shakes for a new one and
// inserts the current answer into a page.
#pragma once

#include <array>
#include <string_view>

#include "com/Bstr.h"
#include "com/ComObject.h"
#include "interfaces/MunderLib.h"
#include "mundertools/EightBallDialog.h"
#include "mundertools/MunderTools.h"

namespace tellmar::mundertools {

/// The answers, in their fixed order; each is a whole paragraph (the last one two).
extern const std::array<std::string_view, 22> kEightBallAnswers;

/// The clock that seeds the C library's random generator when a ball is made: milliseconds
/// since an arbitrary start. Tests fix it.
using EightBallTickSource = DWORD (*)();
// The source is a plain function pointer, so a lambda passed here cannot capture anything. It has
// to be installed before the ball is made, since the seed is taken at that moment.
void SetEightBallTickSource(EightBallTickSource source);

/// `EightBall`. Made, it seeds the C library's random generator with the tick count and
/// shakes once; each shake takes the answer at the generator's next value modulo 22.
class CEightBall final : public com::ComObject<IEightBall, IMunderTool>, public EightBallDialogModel {
 public:
  // The C library has one generator for the whole process, so making a ball also restarts the
  // sequence for other users of it, including balls already made. Two balls made at the same tick
  // count start with the same answer. As an example of the modulo, a generator value of 45 gives
  // 45 % 22 = 1, the second answer.
  CEightBall();

  // EightBallDialogModel
  std::string CurrentAnswer() const override { return std::string(answer_); }
  // Replaces the answer in place, so the dialog has to ask CurrentAnswer again afterwards to show
  // the new one.
  void Shake() override;

  // IMunderTool
  HRESULT GetMarkup(BSTR* strPlatformID, IMunderDoc* pMunderDoc, BSTR* pstrMarkup) override;
  HRESULT GetFinalMarkup(BSTR* strPlatformID, IMunderDoc* pMunderDoc, BSTR* pstrMarkup) override;
  HRESULT IsPlatformSupported(BSTR strPlatformID) override;
  HRESULT GetInsertionExpression(BSTR strPlatformID, int iIndex, IMunderDoc* pMunderDoc, BSTR* pstrExpression,
                                 MunderToolInsertHow* pInsertHow) override;
  HRESULT ActivateTool(IMunderDoc* pMunderDoc, VARIANT_BOOL* pbDetatchMe) override;
  HRESULT ShowPropertyDialog(IMunderDoc* pMunderDoc) override;
  // By COM's rules a string handed out here belongs to the caller, who frees it with
  // SysFreeString.
  HRESULT get_DisplayName(BSTR* pVal) override;
  HRESULT get_ToolTip(BSTR* pVal) override;
  HRESULT get_BitmapFile(BSTR* pVal) override;

  // IDispatch, by IEightBall's name table
  HRESULT GetTypeInfoCount(UINT* pctinfo) override;
  HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
  // The ids are the negative stock ones of the library's member table, so "Caption" stands for
  // -518.
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
  // An id alone does not name an accessor: Font has -512 for get, put and putref, and wFlags has
  // to tell them apart.
  HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                 EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

  // IEightBall: the stock properties, held and handed back
  HRESULT put_AutoSize(VARIANT_BOOL value) override { return Put(autoSize_, value); }
  HRESULT get_AutoSize(VARIANT_BOOL* value) override { return Get(autoSize_, value); }
  // Values are stored as they come, with no range check and no redraw or notice to anyone.
  HRESULT put_BackColor(OLE_COLOR value) override { return Put(backColor_, value); }
  HRESULT get_BackColor(OLE_COLOR* value) override { return Get(backColor_, value); }
  HRESULT put_BackStyle(LONG value) override { return Put(backStyle_, value); }
  HRESULT get_BackStyle(LONG* value) override { return Get(backStyle_, value); }
  HRESULT put_BorderColor(OLE_COLOR value) override { return Put(borderColor_, value); }
  HRESULT get_BorderColor(OLE_COLOR* value) override { return Get(borderColor_, value); }
  HRESULT put_BorderStyle(LONG value) override { return Put(borderStyle_, value); }
  HRESULT get_BorderStyle(LONG* value) override { return Get(borderStyle_, value); }
  HRESULT put_BorderWidth(LONG value) override { return Put(borderWidth_, value); }
  HRESULT get_BorderWidth(LONG* value) override { return Get(borderWidth_, value); }
  HRESULT put_DrawMode(LONG value) override { return Put(drawMode_, value); }
  HRESULT get_DrawMode(LONG* value) override { return Get(drawMode_, value); }
  HRESULT put_DrawStyle(LONG value) override { return Put(drawStyle_, value); }
  HRESULT get_DrawStyle(LONG* value) override { return Get(drawStyle_, value); }
  HRESULT put_DrawWidth(LONG value) override { return Put(drawWidth_, value); }
  HRESULT get_DrawWidth(LONG* value) override { return Get(drawWidth_, value); }
  HRESULT put_FillColor(OLE_COLOR value) override { return Put(fillColor_, value); }
  HRESULT get_FillColor(OLE_COLOR* value) override { return Get(fillColor_, value); }
  HRESULT put_FillStyle(LONG value) override { return Put(fillStyle_, value); }
  HRESULT get_FillStyle(LONG* value) override { return Get(fillStyle_, value); }
  // Both forms share one helper, so for this object there is no difference between assigning by
  // reference and by value.
  HRESULT putref_Font(IDispatch* value) override { return PutObject(font_, value); }
  HRESULT put_Font(IDispatch* value) override { return PutObject(font_, value); }
  HRESULT get_Font(IDispatch** value) override { return GetObject(font_, value); }
  HRESULT put_ForeColor(OLE_COLOR value) override { return Put(foreColor_, value); }
  HRESULT get_ForeColor(OLE_COLOR* value) override { return Get(foreColor_, value); }
  // The raw value is kept, so a caller who puts 1 reads back 1 and not VARIANT_TRUE, which is -1.
  // Compare against VARIANT_FALSE when testing it.
  HRESULT put_Enabled(VARIANT_BOOL value) override { return Put(enabled_, value); }
  HRESULT get_Enabled(VARIANT_BOOL* value) override { return Get(enabled_, value); }
  // There is no window behind the ball, so the handle reads as zero and needs no field. The
  // literal is spelled LONG_PTR{0} because Get deduces one T from both arguments, and a plain 0
  // would make it int. The temporary lives until Get has copied it.
  HRESULT get_Window(LONG_PTR* value) override { return Get(LONG_PTR{0}, value); }
  HRESULT put_TabStop(VARIANT_BOOL value) override { return Put(tabStop_, value); }
  HRESULT get_TabStop(VARIANT_BOOL* value) override { return Get(tabStop_, value); }
  HRESULT put_Text(BSTR value) override { return PutText(text_, value); }
  HRESULT get_Text(BSTR* value) override { return GetText(text_, value); }
  HRESULT put_Caption(BSTR value) override { return PutText(caption_, value); }
  HRESULT get_Caption(BSTR* value) override { return GetText(caption_, value); }
  HRESULT put_BorderVisible(VARIANT_BOOL value) override { return Put(borderVisible_, value); }
  HRESULT get_BorderVisible(VARIANT_BOOL* value) override { return Get(borderVisible_, value); }
  HRESULT put_Appearance(LONG value) override { return Put(appearance_, value); }
  HRESULT get_Appearance(LONG* value) override { return Get(appearance_, value); }
  HRESULT put_MousePointer(LONG value) override { return Put(mousePointer_, value); }
  HRESULT get_MousePointer(LONG* value) override { return Get(mousePointer_, value); }
  HRESULT putref_MouseIcon(IDispatch* value) override { return PutObject(mouseIcon_, value); }
  HRESULT put_MouseIcon(IDispatch* value) override { return PutObject(mouseIcon_, value); }
  HRESULT get_MouseIcon(IDispatch** value) override { return GetObject(mouseIcon_, value); }
  HRESULT putref_Picture(IDispatch* value) override { return PutObject(picture_, value); }
  HRESULT put_Picture(IDispatch* value) override { return PutObject(picture_, value); }
  HRESULT get_Picture(IDispatch** value) override { return GetObject(picture_, value); }
  HRESULT put_Valid(VARIANT_BOOL value) override { return Put(valid_, value); }
  HRESULT get_Valid(VARIANT_BOOL* value) override { return Get(valid_, value); }

 private:
  // Private, so a ball on the stack or a direct delete does not compile, and its life is left to
  // the COM reference count. The dialog model's destructor is protected for the same effect: code
  // that holds only the model cannot delete the ball.
  ~CEightBall() override = default;

  // T is deduced from the field and from the value, so the two types must agree exactly; an
  // accessor that pairs a LONG with an OLE_COLOR field fails to compile.
  template <class T>
  static HRESULT Put(T& field, T value) {
    field = value;
    return S_OK;
  }
  template <class T>
  static HRESULT Get(const T& field, T* value) {
    // With a null pointer nothing is read or written, and the caller learns of it from E_POINTER.
    if (!value) return E_POINTER;
    *value = field;
    return S_OK;
  }
  // Objects need their own helper, because the field is a ComPtr and the argument a raw pointer,
  // which Put could not deduce as one type.
  static HRESULT PutObject(com::ComPtr<IDispatch>& field, IDispatch* value);
  // By COM's rules the caller receives a reference of its own and releases it when done.
  static HRESULT GetObject(const com::ComPtr<IDispatch>& field, IDispatch** value);
  // By COM's rules an incoming string stays the caller's, so the field needs its own copy to
  // outlive the call.
  static HRESULT PutText(com::Bstr& field, BSTR value);
  // The caller must get a separate string, since it will free it while the field is still in use.
  static HRESULT GetText(const com::Bstr& field, BSTR* value);

  // A view that owns nothing: it may refer only to text that outlives the ball, such as the fixed
  // answers, and never to a temporary string. CurrentAnswer copies it, so what the dialog receives
  // does not depend on it.
  std::string_view answer_;

  // The properties start at false, zero or empty and live only in memory. Their types must match
  // the accessors above, as Put and Get require.
  VARIANT_BOOL autoSize_ = VARIANT_FALSE;
  OLE_COLOR backColor_ = 0;
  LONG backStyle_ = 0;
  OLE_COLOR borderColor_ = 0;
  LONG borderStyle_ = 0;
  LONG borderWidth_ = 0;
  LONG drawMode_ = 0;
  LONG drawStyle_ = 0;
  LONG drawWidth_ = 0;
  OLE_COLOR fillColor_ = 0;
  LONG fillStyle_ = 0;
  // Holds a counted reference, so the object put here stays alive until it is replaced or the ball
  // goes.
  com::ComPtr<IDispatch> font_;
  OLE_COLOR foreColor_ = 0;
  // Starts as false, so a client that expects a new control to be enabled has to put the value
  // first.
  VARIANT_BOOL enabled_ = VARIANT_FALSE;
  VARIANT_BOOL tabStop_ = VARIANT_FALSE;
  com::Bstr text_;
  com::Bstr caption_;
  VARIANT_BOOL borderVisible_ = VARIANT_FALSE;
  LONG appearance_ = 0;
  LONG mousePointer_ = 0;
  com::ComPtr<IDispatch> mouseIcon_;
  com::ComPtr<IDispatch> picture_;
  VARIANT_BOOL valid_ = VARIANT_FALSE;
};

}  // namespace tellmar::mundertools
