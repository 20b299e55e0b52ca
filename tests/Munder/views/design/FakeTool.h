// A scripted insertable tool: its answers set by the test, its calls recorded.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "com/Bstr.h"
#include "com/ComObject.h"
#include "interfaces/MunderLib.h"

namespace tellmar::test {

/// One insertion expression the tool gives, with the result of the call.
struct FakeExpression {
  std::string expression;
  // An expression scripted without a way to insert it is reported as invalid.
  MunderToolInsertHow how = insertInvalid;
  // Returned after both out values are set, so a failing result still delivers them.
  HRESULT result = S_OK;
};

/// An IMunderTool whose life the test governs. Unscripted platforms are
/// supported, and have no mark-up (E_INVALIDARG).
class FakeTool : public com::ComEmbeddedObject<IMunderTool> {
 public:
  struct Markup {
    HRESULT result = S_OK;
    std::string text;
  };

  // Both mark-up calls answer from the same script and differ only in the name they record.
  HRESULT GetMarkup(BSTR* platform, IMunderDoc* doc, BSTR* markup) override {
    return Answer("GetMarkup", platform, doc, markup);
  }
  HRESULT GetFinalMarkup(BSTR* platform, IMunderDoc* doc, BSTR* markup) override {
    return Answer("GetFinalMarkup", platform, doc, markup);
  }
  HRESULT IsPlatformSupported(BSTR platform) override {
    const std::string id(com::BstrView(platform));
    calls.push_back("IsPlatformSupported " + id);
    const auto found = supported.find(id);
    return found == supported.end() ? S_OK : found->second;
  }
  HRESULT GetInsertionExpression(BSTR, int index, IMunderDoc*, BSTR* expression, MunderToolInsertHow* how) override {
    // An index outside the list leaves the out values untouched. 1413 is a positive number, so
    // SUCCEEDED holds for it.
    if (index < 0 || static_cast<std::size_t>(index) >= expressions.size()) return 1413;
    const FakeExpression& e = expressions[static_cast<std::size_t>(index)];
    *expression = com::Bstr(e.expression).Detach();
    *how = e.how;
    return e.result;
  }
  HRESULT ActivateTool(IMunderDoc* doc, VARIANT_BOOL* detach) override {
    // The entry tells whether a document was passed.
    calls.push_back(doc != nullptr ? "ActivateTool" : "ActivateTool without a document");
    // Otherwise the caller's own initial value stands.
    if (setDetach) *detach = VARIANT_TRUE;
    return activate;
  }
  HRESULT ShowPropertyDialog(IMunderDoc*) override { return S_FALSE; }
  HRESULT get_DisplayName(BSTR* value) override { return Text(value); }
  HRESULT get_ToolTip(BSTR* value) override { return Text(value); }
  HRESULT get_BitmapFile(BSTR* value) override { return Text(value); }

  // Keyed by platform id, as is the mark-up below.
  std::map<std::string, HRESULT> supported;
  std::map<std::string, Markup> markup;
  // Given by index, whatever the platform.
  std::vector<FakeExpression> expressions;
  HRESULT activate = S_OK;
  bool setDetach = false;
  // In call order, as method name, blank and platform id, for example "GetMarkup x". Insertion
  // expressions, the property dialog and the text properties leave no entry.
  std::vector<std::string> calls;

 private:
  // The platform must not be null, as it is read at once. An unscripted platform leaves the out
  // value unset; a scripted one sets it even when its result is a failure. The caller owns the
  // string.
  HRESULT Answer(const char* method, BSTR* platform, IMunderDoc*, BSTR* out) {
    const std::string id(com::BstrView(*platform));
    calls.push_back(std::string(method) + " " + id);
    const auto found = markup.find(id);
    if (found == markup.end()) return E_INVALIDARG;
    *out = com::Bstr(found->second.text).Detach();
    return found->second.result;
  }
  static HRESULT Text(BSTR* value) {
    *value = com::Bstr(std::string()).Detach();
    return S_OK;
  }
};

}  // namespace tellmar::test
