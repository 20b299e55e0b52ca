/*
 * Calls a C++ interface by member name through the standard dispatch object, which converts
 * VARIANT arguments and results on the way. Parameter arrays describe ICalc, CalcTable pairs that
 * description with method pointers, and CreateStdDispatch puts an IDispatch face before an object
 * that implements the interface. Fixture does this afresh for each of its tests with a separate
 * Calc, while Owner holds the dispatch object inside itself by aggregation. The description, the
 * pointer list and the declaration order of ICalc must stay in step, or the table is not valid.
 */
#include <gtest/gtest.h>

#include <vector>

#include "com/ComObject.h"
#include "com/DispatchTable.h"

using tellmar::com::BstrView;
using tellmar::com::CallMethod;
using tellmar::com::ComEmbeddedObject;
using tellmar::com::ComObject;
using tellmar::com::ComPtr;
using tellmar::com::CreateStdDispatch;
using tellmar::com::DispatchTable;
using tellmar::com::GetProperty;
using tellmar::com::InterfaceInfo;
using tellmar::com::InvokeByName;
using tellmar::com::Make;
using tellmar::com::MemberInfo;
using tellmar::com::ParamInfo;
using tellmar::com::PutProperty;
using tellmar::com::Variant;
using Dir = tellmar::com::ParamDirection;
using Kind = tellmar::com::MemberKind;

namespace {

// A small interface with one member of each shape the dispatch layer binds.
struct ICalc : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{5D0C6A54-3E1B-4F7A-9C2D-7E3A1B0C9D11}");
  // The order of these methods is their slot order. Moving one means moving its entry in kMembers
  // and its pointer in CalcTable too.
  virtual HRESULT Add(LONG a, LONG b, LONG* sum) = 0;
  virtual HRESULT get_Name(BSTR* pVal) = 0;
  virtual HRESULT put_Name(BSTR newVal) = 0;
  virtual HRESULT Echo(BSTR text, VARIANT* argIn, VARIANT* retVal) = 0;
  virtual HRESULT Refuse() = 0;
  virtual HRESULT Split(LONG value, LONG* high, LONG* low) = 0;

 protected:
  // Protected, so nobody can delete an object through the interface; its lifetime ends through
  // Release.
  ~ICalc() = default;
};

constexpr ParamInfo kAdd[] = {{"a", Dir::In, "long"}, {"b", Dir::In, "long"}, {"sum", Dir::OutRetval, "long*"}};
constexpr ParamInfo kGetName[] = {{"pVal", Dir::OutRetval, "BSTR*"}};
constexpr ParamInfo kPutName[] = {{"newVal", Dir::In, "BSTR"}};
// retVal is marked Out and not OutRetval, yet as the single out parameter it still becomes the
// result of the call. The two Out parameters of kSplit are filled through references instead.
constexpr ParamInfo kEcho[] = {
    {"text", Dir::In, "BSTR"}, {"argIn", Dir::In, "VARIANT*"}, {"retVal", Dir::Out, "VARIANT*"}};
constexpr ParamInfo kSplit[] = {{"value", Dir::In, "long"}, {"high", Dir::Out, "long*"}, {"low", Dir::Out, "long*"}};
// Name has two entries because its getter and putter are separate slots, though callers see one id
// for both.
constexpr MemberInfo kMembers[] = {
    {"Add", Kind::Method, kAdd},   {"Name", Kind::PropertyGet, kGetName}, {"Name", Kind::PropertyPut, kPutName},
    {"Echo", Kind::Method, kEcho}, {"Refuse", Kind::Method, {}},          {"Split", Kind::Method, kSplit},
};
constexpr InterfaceInfo kCalcInfo{"ICalc", ICalc::kIid, "ICalc Interface", kMembers};

const DispatchTable& CalcTable() {
  // Static, so the table is built once on first use and outlives the dispatch objects that are
  // given its address.
  static const DispatchTable table = DispatchTable::Of<ICalc>(
      kCalcInfo, &ICalc::Add, &ICalc::get_Name, &ICalc::put_Name, &ICalc::Echo, &ICalc::Refuse, &ICalc::Split);
  return table;
}

class Calc final : public ComObject<ICalc> {
 public:
  HRESULT Add(LONG a, LONG b, LONG* sum) override {
    *sum = a + b;
    return S_OK;
  }
  // Until put_Name has run, name_ is null and this returns S_FALSE with a null string.
  // MemberFailuresComeBackAsExceptions relies on that to see a success code other than S_OK.
  HRESULT get_Name(BSTR* pVal) override {
    *pVal = name_.Copy();
    return name_.IsNull() ? S_FALSE : S_OK;
  }
  HRESULT put_Name(BSTR newVal) override {
    // Makes a new string from the bytes of newVal, which stays the caller's to free.
    name_ = tellmar::com::Bstr(BstrView(newVal));
    return S_OK;
  }
  HRESULT Echo(BSTR text, VARIANT* argIn, VARIANT* retVal) override {
    argWasNull = argIn == nullptr;
    std::string out(BstrView(text));
    if (argIn) out += "+" + Variant::CopyOf(*argIn).ToString().value_or("?");
    // Releases whatever the caller's VARIANT held before its type and pointer are overwritten. It
    // must therefore arrive initialised.
    VariantClear(retVal);
    retVal->vt = VT_BSTR;
    retVal->bstrVal = SysAllocStringLen(out.data(), static_cast<UINT>(out.size()));
    return S_OK;
  }
  HRESULT Refuse() override { return E_INVALIDARG; }
  HRESULT Split(LONG value, LONG* high, LONG* low) override {
    *high = value / 100;
    *low = value % 100;
    return S_OK;
  }

  bool argWasNull = false;

 private:
  tellmar::com::Bstr name_;
};

struct Fixture : testing::Test {
  void SetUp() override {
    // Checked first because CreateStdDispatch refuses a table that is not valid, which would hide
    // the real cause.
    ASSERT_TRUE(CalcTable().Valid());
    calc = Make<Calc>();
    ComPtr<IUnknown> inner;
    // A null outer object means no aggregation, so the dispatch object keeps its own count. The
    // reference taken through As keeps it alive once inner goes out of scope.
    ASSERT_EQ(CreateStdDispatch(nullptr, static_cast<ICalc*>(calc.Get()), &CalcTable(), inner.ReleaseAndGetAddressOf()),
              S_OK);
    ASSERT_EQ(inner.As(&dispatch), S_OK);
  }
  // Declared before dispatch and so destroyed after it: the dispatch object goes before the Calc
  // it calls.
  ComPtr<Calc> calc;
  ComPtr<IDispatch> dispatch;
};

using Dispatch = Fixture;

TEST_F(Dispatch, CallsByNameWithoutRegardToCaseAndConvertsArguments) {
  // The text "40" is converted to a long to fit the parameter, so the sum is 2 + 40.
  Variant args[] = {Variant(LONG{2}), Variant("40")};
  Variant result;
  ASSERT_EQ(CallMethod(dispatch.Get(), "aDD", args, result.Out()), S_OK);
  EXPECT_EQ(result.Type(), VT_I4);
  EXPECT_EQ(result.Get().lVal, 42);

  Variant reals[] = {Variant(1.5), Variant(true)};  // 1.5 rounds to 2, true counts -1
  ASSERT_EQ(CallMethod(dispatch.Get(), "add", reals, result.Out()), S_OK);
  EXPECT_EQ(result.Get().lVal, 1);
}

TEST_F(Dispatch, ReportsUnknownNamesAndBadArguments) {
  // GetIDsOfNames takes pointers to writable characters, hence a std::string and its data() in
  // place of a literal.
  std::string name = "Subtract";
  LPOLESTR names[] = {name.data()};
  DISPID id = 0;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
  // id started as 0, so this value shows that the call wrote it even though it failed.
  EXPECT_EQ(id, DISPID_UNKNOWN);
  Variant result;
  EXPECT_EQ(CallMethod(dispatch.Get(), "Subtract", {}, result.Out()), DISP_E_UNKNOWNNAME);

  Variant one[] = {Variant(LONG{1})};
  EXPECT_EQ(CallMethod(dispatch.Get(), "Add", one, result.Out()), DISP_E_BADPARAMCOUNT);
  Variant three[] = {Variant(LONG{1}), Variant(LONG{2}), Variant(LONG{3}), Variant(LONG{4})};
  EXPECT_EQ(CallMethod(dispatch.Get(), "Add", three, result.Out()), DISP_E_BADPARAMCOUNT);

  // A text that is no number: the error names the argument (the callee's order is reversed).
  std::string add = "Add";
  names[0] = add.data();
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
  // Invoke expects the last argument first, so "seven" at index 0 is b, and the error index below
  // is 0. Detach leaves these values without an owner, which is why they are cleared by hand
  // afterwards.
  std::vector<VARIANT> raw = {Variant("seven").Detach(), Variant(LONG{1}).Detach()};  // b, a
  DISPPARAMS params{raw.data(), nullptr, 2, 0};
  // Starts at a value that is no valid index here, so a callee that never wrote it would be
  // noticed.
  UINT argErr = 99;
  EXPECT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result.Out(), nullptr, &argErr),
            DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argErr, 0u);
  for (VARIANT& v : raw) VariantClear(&v);

  // The arguments are cleared by now, and the call is turned down for its interface id, which has
  // to be IID_NULL.
  EXPECT_EQ(dispatch->Invoke(id, IID_IUnknown, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
}

TEST_F(Dispatch, GetsAndPutsPropertiesThroughOneId) {
  std::string name = "NAME";
  LPOLESTR names[] = {name.data()};
  DISPID id = 0;
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
  EXPECT_EQ(id, 0x60010001);  // Add is 0x60010000; the get and put of Name share the next id

  ASSERT_EQ(PutProperty(dispatch.Get(), "Name", Variant(LONG{7})), S_OK);  // converted to text
  Variant value;
  ASSERT_EQ(GetProperty(dispatch.Get(), "name", value.Out()), S_OK);
  EXPECT_EQ(value.ToString(), "7");
  // Scripts read properties as method-or-get.
  ASSERT_EQ(InvokeByName(dispatch.Get(), "Name", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, value.Out()), S_OK);
  EXPECT_EQ(value.ToString(), "7");
  // A method cannot be put, nor read as a property.
  EXPECT_EQ(PutProperty(dispatch.Get(), "Add", Variant(LONG{1})), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(GetProperty(dispatch.Get(), "Add", value.Out()), DISP_E_MEMBERNOTFOUND);
}

TEST_F(Dispatch, BindsOutParametersToTheResultOrToReferences) {
  // The out VARIANT* becomes the result; the VARIANT* in parameter may be left out.
  Variant result;
  Variant withArg[] = {Variant("url"), Variant(LONG{5})};
  ASSERT_EQ(CallMethod(dispatch.Get(), "Echo", withArg, result.Out()), S_OK);
  EXPECT_EQ(result.ToString(), "url+5");
  EXPECT_FALSE(calc->argWasNull);
  Variant bare[] = {Variant("url")};
  ASSERT_EQ(CallMethod(dispatch.Get(), "Echo", bare, result.Out()), S_OK);
  EXPECT_EQ(result.ToString(), "url");
  EXPECT_TRUE(calc->argWasNull);

  // Two out parameters: the caller passes references for them.
  Variant high;
  // Holds a number while high is empty, so both a filled and an empty target are seen to be
  // overwritten.
  Variant low(LONG{-1});
  // Each VARIANT holds only the address of high or low. Copying one copies the address, so Split's
  // answers still land in those two variables, which must outlive the call.
  VARIANT refs[2];
  refs[0].vt = refs[1].vt = VT_BYREF | VT_VARIANT;
  refs[0].pvarVal = high.Ptr();
  refs[1].pvarVal = low.Ptr();
  std::vector<Variant> args;
  // Helpers take arguments in declared order, value first; the reversal that Invoke needs happens
  // inside CallMethod.
  args.emplace_back(LONG{1234});
  args.push_back(Variant::CopyOf(refs[0]));
  args.push_back(Variant::CopyOf(refs[1]));
  ASSERT_EQ(CallMethod(dispatch.Get(), "Split", args, nullptr), S_OK);
  EXPECT_EQ(high.ToInt(), 12);
  EXPECT_EQ(low.ToInt(), 34);
}

TEST_F(Dispatch, MemberFailuresComeBackAsExceptions) {
  std::string name = "Refuse";
  LPOLESTR names[] = {name.data()};
  DISPID id = 0;
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXCEPINFO excep{};
  // Invoke itself reports only that the member failed; the member's own code travels in
  // excep.scode.
  EXPECT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, &excep, nullptr), DISP_E_EXCEPTION);
  EXPECT_EQ(excep.scode, E_INVALIDARG);
  // The helper hands the member's own code through.
  EXPECT_EQ(CallMethod(dispatch.Get(), "Refuse", {}, nullptr), E_INVALIDARG);
  // A success code other than S_OK comes back as S_OK, with what the member left.
  Variant value;
  // Nothing has set Name in this fresh Calc, so get_Name returns S_FALSE and the result is a BSTR
  // whose pointer is null.
  EXPECT_EQ(GetProperty(dispatch.Get(), "Name", value.Out()), S_OK);
  EXPECT_EQ(value.Type(), VT_BSTR);
  EXPECT_EQ(value.Get().bstrVal, nullptr);
}

TEST(DispatchTable, RefusesMethodsOutOfSlotOrder) {
  // The number of pointers is right but the first two are exchanged, so position and slot
  // disagree. The second table names two methods where the description has six members.
  auto swapped = DispatchTable::Of<ICalc>(kCalcInfo, &ICalc::get_Name, &ICalc::Add, &ICalc::put_Name, &ICalc::Echo,
                                          &ICalc::Refuse, &ICalc::Split);
  EXPECT_FALSE(swapped.Valid());
  auto shortList = DispatchTable::Of<ICalc>(kCalcInfo, &ICalc::Add, &ICalc::get_Name);
  EXPECT_FALSE(shortList.Valid());
  auto calc = Make<Calc>();
  IUnknown* inner = nullptr;
  EXPECT_EQ(CreateStdDispatch(nullptr, static_cast<ICalc*>(calc.Get()), &swapped, &inner), E_INVALIDARG);
  EXPECT_EQ(inner, nullptr);
}

// An object that answers IDispatch through an aggregated standard dispatch, the way a
// document's own interface object does: the dispatch face's references are the object's.
class Owner final : public ComEmbeddedObject<ICalc> {
 public:
  // Passing Identity() as the outer object makes the dispatch face count its references on this
  // object. inner_ holds the inner object's own IUnknown, which does not add to the owner's count,
  // so the two do not keep each other alive.
  Owner() { CreateStdDispatch(Identity(), static_cast<ICalc*>(this), &CalcTable(), inner_.ReleaseAndGetAddressOf()); }
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    // IDispatch alone is answered by the inner object; other ids go to the base class.
    if (riid == IID_IDispatch) return inner_->QueryInterface(riid, ppv);
    return ComEmbeddedObject<ICalc>::QueryInterface(riid, ppv);
  }
  HRESULT Add(LONG a, LONG b, LONG* sum) override {
    *sum = a * b;  // tells this object's answer from Calc's
    return S_OK;
  }
  HRESULT get_Name(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_Name(BSTR) override { return E_NOTIMPL; }
  HRESULT Echo(BSTR, VARIANT*, VARIANT*) override { return E_NOTIMPL; }
  HRESULT Refuse() override { return E_NOTIMPL; }
  HRESULT Split(LONG, LONG*, LONG*) override { return E_NOTIMPL; }

 private:
  ComPtr<IUnknown> inner_;
};

TEST(StdDispatch, AggregatedFaceSharesTheOwnersIdentityAndCount) {
  // Lives on the stack and is declared first, so face and back release their references before it
  // is destroyed.
  Owner owner;
  ComPtr<IDispatch> face;
  ASSERT_EQ(owner.QueryInterface(IID_PPV_ARGS(face.ReleaseAndGetAddressOf())), S_OK);
  // AddRef returns the new count, so this call is itself the third reference, and the Release
  // after it takes that one back.
  EXPECT_EQ(owner.AddRef(), 3u);  // 1 to start, 1 held by `face`
  owner.Release();
  ComPtr<ICalc> back;
  // Asking the dispatch face for ICalc has to lead back to the owner. The equal address shows that
  // both faces belong to one object.
  ASSERT_EQ(face.As(&back), S_OK);
  EXPECT_EQ(back.Get(), static_cast<ICalc*>(&owner));
  Variant args[] = {Variant(LONG{6}), Variant(LONG{7})};
  Variant result;
  ASSERT_EQ(CallMethod(face.Get(), "Add", args, result.Out()), S_OK);
  // 6 * 7 from Owner; Calc would have answered 13.
  EXPECT_EQ(result.ToInt(), 42);
}

}  // namespace
