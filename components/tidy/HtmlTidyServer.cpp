// The HTML Tidy component's in-process server: the cleaning object over TidyCleaner.
#include <string>

#include "TidyCleaner.h"
#include "com/InprocServer.h"
#include "base/NoThrow.h"
#include "htmltidy/HtmlTidy.h"

namespace {

using tellmar::NoThrow;
using tellmar::com::BstrView;

// A BSTR as a file name or option text: one with an embedded NUL names nothing real.
bool PlainText(BSTR text) { return BstrView(text).find('\0') == std::string_view::npos; }

// Checks and converts the BSTR arguments, then forwards each call to the cleaner. It holds no lock
// of its own, because TidyCleaner serialises the calls.
class CHtmlTidy final : public tellmar::com::ComObject<IHtmlTidy> {
 public:
  HRESULT LoadConfig(BSTR path) override {
    // The cleaner hands the path on as a C string, so an embedded NUL would cut it short and open
    // a different file.
    if (BstrView(path).empty() || !PlainText(path)) return E_INVALIDARG;
    return NoThrow([&] { return cleaner_.LoadConfig(std::string(BstrView(path))); });
  }

  HRESULT SetErrorFile(BSTR path) override {
    // Unlike in LoadConfig, an empty path is let through: it turns the message file off.
    if (!PlainText(path)) return E_INVALIDARG;
    return NoThrow([&] {
      cleaner_.SetErrorFile(std::string(BstrView(path)));
      return S_OK;
    });
  }

  HRESULT SetOption(BSTR name, BSTR value) override {
    // The value may be empty, the name may not.
    if (BstrView(name).empty() || !PlainText(name) || !PlainText(value)) return E_INVALIDARG;
    return NoThrow([&] { return cleaner_.SetOption(std::string(BstrView(name)), std::string(BstrView(value))); });
  }

  HRESULT CleanHtml(BSTR html, BSTR* cleaned) override {
    if (!cleaned) return E_POINTER;
    *cleaned = nullptr;
    return NoThrow([&] {
      std::string text;
      // The view carries its length, so HTML is not tested for NULs as names are.
      HRESULT hr = cleaner_.Clean(BstrView(html), &text);
      if (FAILED(hr)) return hr;
      *cleaned = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
      // A successful Clean never yields empty text, so NULL here means the allocation failed.
      return *cleaned ? S_OK : E_OUTOFMEMORY;
    });
  }

 private:
  tellmar::components::TidyCleaner cleaner_;
};

const tellmar::com::ServerClass kClasses[] = {{
    .clsid = CLSID_HtmlTidy,
    .description = "HTML Tidy Class",
    .progId = nullptr,
    .versionIndependentProgId = nullptr,
    .curVer = false,
    .threadingModel = "Both",
    .create = &tellmar::com::CreateInstance<CHtmlTidy>,
    .extraKeys = {},
}};

}  // namespace

TELLMAR_COM_SERVER(kClasses)
