// A simulator host for tests: serves pages from a table, as the program serves project pages, and fails every other URL.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "com/Bstr.h"
#include "com/ComObject.h"
#include "com/Stream.h"
#include "interfaces/MunderLib.h"

namespace tellmar::testing {

class FakeSimulatorHost final : public tellmar::com::ComObject<ISimulatorHost> {
 public:
  struct Page {
    std::string responseUrl;
    std::string mimeType;
    std::string text;
  };
  /// Pages by the URL asked for, exactly as the simulator asks.
  std::map<std::string, Page> pages;
  /// Every question: (new URL, current URL).
  std::vector<std::pair<std::string, std::string>> asked;

  /// Serves `text` under `url` (asked and answered the same).
  void Serve(const std::string& url, const std::string& text, const std::string& mime = "text/vnd.wap.wml") {
    pages[url] = Page{url, mime, text};
  }

  HRESULT GetCaps(BSTR, BSTR*) override { return S_OK; }
  HRESULT ReqURL(BSTR newUrl, BSTR currentUrl, BSTR* responseUrl, BSTR* mimeType, IStream** stream) override {
    using tellmar::com::Bstr;
    using tellmar::com::BstrView;
    asked.emplace_back(std::string(BstrView(newUrl)), std::string(BstrView(currentUrl)));
    const auto it = pages.find(std::string(BstrView(newUrl)));
    if (it == pages.end()) return E_FAIL;
    *responseUrl = Bstr(it->second.responseUrl).Detach();
    *mimeType = Bstr(it->second.mimeType).Detach();
    return tellmar::com::CreateMemoryStream(it->second.text.data(), it->second.text.size(), stream);
  }
};

}  // namespace tellmar::testing
