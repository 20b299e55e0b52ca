// A page as tools see it, with a selection, a platform and an HTML dialog the test scripts.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "com/Bstr.h"
#include "com/ComObject.h"
#include "interfaces/MunderLib.h"

namespace tellmar::test {

class FakeMunderDoc final : public com::ComObject<IMunderDoc> {
 public:
  std::string platform = "wap:1.1|openwave:3.1";
  std::string markup = "<wml><card id=\"card1\"><p>Hello</p></card></wml>";
  /// The selected text; nothing selected when unset.
  std::optional<std::string> selection;
  /// What the HTML dialog does: given its URL and argument, fills the return value.
  std::function<void(const std::string& url, VARIANT* argument, VARIANT* returned)> dialog;
  /// How the dialog says it went: S_OK, kDialogPageNotLoaded or kDialogClosedByUser.
  HRESULT dialogEnds = S_OK;
  std::string lastDialogUrl;
  int dialogs = 0;
  /// How long the page takes to tell its platform.
  std::chrono::milliseconds platformTime{0};

  HRESULT GetMarkup(BSTR, BSTR* out) override { return Text(markup, out); }
  HRESULT get_DocumentTitle(BSTR* out) override { return Text("page.wml", out); }
  HRESULT get_SelectedText(BSTR* out) override {
    if (!out) return E_POINTER;
    if (!selection) {
      *out = nullptr;
      return S_FALSE;
    }
    return Text(*selection, out);
  }
  HRESULT get_FileName(BSTR* out) override { return Text("/project/page.wml", out); }
  HRESULT get_DeviceNodeName(BSTR* out) override { return Text("Phones", out); }
  HRESULT get_ProjectName(BSTR* out) override { return Text("Project", out); }
  HRESULT get_PlatformID(BSTR* out) override {
    std::this_thread::sleep_for(platformTime);
    return Text(platform, out);
  }
  HRESULT ShowHtmlDialog(BSTR url, VARIANT* argument, VARIANT* returned) override {
    ++dialogs;
    lastDialogUrl = std::string(com::BstrView(url));
    if (dialog) dialog(lastDialogUrl, argument, returned);
    return dialogEnds;
  }
  HRESULT get_ProductInstallPath(BSTR* out) override { return Text("/opt/tellmar", out); }

 private:
  static HRESULT Text(std::string_view text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = com::Bstr(text).Detach();
    return S_OK;
  }
};

}  // namespace tellmar::test
