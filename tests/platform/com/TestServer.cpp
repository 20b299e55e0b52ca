// A small in-process server for the tests of the server kit and of activation.
#include <string>

#include "TestServerApi.h"
#include "com/InprocServer.h"

namespace {

// The count belongs to the object, so two counters made by the server both start from 1.
class TestCounter final : public tellmar::com::ComObject<ITestCounter> {
 public:
  HRESULT Next(LONG* value) override {
    if (!value) return E_POINTER;
    *value = ++count_;
    return S_OK;
  }
  // After two calls of Next, a prefix of "n" gives "n-2". The caller owns the new string and frees
  // it with SysFreeString.
  HRESULT Describe(BSTR prefix, BSTR* text) override {
    if (!text) return E_POINTER;
    std::string out = std::string(tellmar::com::BstrView(prefix)) + "-" + std::to_string(count_);
    *text = SysAllocStringLen(out.data(), static_cast<UINT>(out.size()));
    // SysAllocStringLen reports lack of memory by returning null.
    return *text ? S_OK : E_OUTOFMEMORY;
  }

 private:
  LONG count_ = 0;
};

const tellmar::com::ServerKey kCounterKeys[] = {
    {"Control", nullptr},
    {"ToolboxBitmap32", "%MODULE%, 101"},
    {"MiscStatus", "0"},
    {"MiscStatus\\1", "131473"},
};

// Both entries create a TestCounter; they differ in what is registered. The second has no CurVer
// and no extra keys, so tests can compare the two forms.
const tellmar::com::ServerClass kClasses[] = {
    {
        .clsid = CLSID_TestCounter,
        .description = "TestCounter Class",
        .progId = "Tellmar.TestCounter.1",
        .versionIndependentProgId = "Tellmar.TestCounter",
        .curVer = true,
        .threadingModel = "Apartment",
        .create = &tellmar::com::CreateInstance<TestCounter>,
        .extraKeys = kCounterKeys,
    },
    {
        .clsid = CLSID_TestOther,
        .description = "TestOther Class",
        .progId = "Tellmar.TestOther.1",
        .versionIndependentProgId = "Tellmar.TestOther",
        .curVer = false,
        .threadingModel = "Both",
        .create = &tellmar::com::CreateInstance<TestCounter>,
        .extraKeys = {},
    },
};

}  // namespace

TELLMAR_COM_SERVER(kClasses)
