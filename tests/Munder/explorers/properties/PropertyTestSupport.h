// What the property tests share: a page document that counts commits, a tool that counts dialogs, descriptions and a DOM.
#pragma once

#include <string>
#include <vector>

#include "com/ComObject.h"
#include "explorers/PropertyDocument.h"
#include "interfaces/MunderLib.h"
#include "model/catalogue/ElementPropertiesDocument.h"
#include "model/support/XmlDocument.h"
#include "model/text/ScriptLibrary.h"

namespace tellmar::test {

/// A page as rows see it: records every commit with the DOM's text at that moment.
class FakePropertyDocument : public IPropertyDocument {
 public:
  explicit FakePropertyDocument(CXmlDocument& dom)
      : dom_(dom),
        scripts_(std::string(TELLMAR_SOURCE_DIR) + "/tests/Munder/model/page/fixtures/install/scripts.xml") {}

  void CommitDomChanges() override {
    std::string xml;
    (void)dom_.GetXml(xml);
    commits.push_back(xml);
  }
  const CScriptLibrary& GetScripts() const override { return scripts_; }
  std::string GetPlatformId() const override { return platformId; }
  CProjectItem* GetItem() const override { return nullptr; }
  BOOL FindToolObject(const std::string& id, IMunderTool** tool) override {
    toolRequests.push_back(id);
    *tool = id == toolId ? this->tool : nullptr;
    if (*tool != nullptr) (*tool)->AddRef();
    return *tool != nullptr ? TRUE : FALSE;
  }
  CMunderDoc* GetMunderDoc() const override { return nullptr; }
  xml::Node GetDomRoot() const override { return dom_.GetDomDocument().AsNode(); }
  HRESULT ValidateDom(std::vector<xml::ParseError>& errors) override {
    const Status status = dom_.GetDomDocument().Validate(nullptr, &errors);
    return status.ok() ? S_OK : status.kind() == ErrorKind::Invalid ? S_FALSE : E_FAIL;
  }
  /// Parses `baseline` (the text a test loaded) or the last commit again.
  void RevertDom() override {
    ++reverts;
    (void)dom_.LoadXml(commits.empty() ? baseline : commits.back(), FALSE);
  }

  std::string platformId = "wap:1.1";
  std::string toolId;
  IMunderTool* tool = nullptr;
  std::vector<std::string> commits;
  std::vector<std::string> toolRequests;
  std::string baseline;
  int reverts = 0;

 private:
  CXmlDocument& dom_;
  CScriptLibrary scripts_;
};

/// A tool whose property dialog answers `answer` and counts its calls.
class FakePropertyTool : public com::ComObject<IMunderTool> {
 public:
  HRESULT GetMarkup(BSTR*, IMunderDoc*, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetFinalMarkup(BSTR*, IMunderDoc*, BSTR*) override { return E_NOTIMPL; }
  HRESULT IsPlatformSupported(BSTR) override { return S_OK; }
  HRESULT GetInsertionExpression(BSTR, int, IMunderDoc*, BSTR*, MunderToolInsertHow*) override { return E_NOTIMPL; }
  HRESULT ActivateTool(IMunderDoc*, VARIANT_BOOL*) override { return S_OK; }
  HRESULT ShowPropertyDialog(IMunderDoc* doc) override {
    ++dialogs;
    nonNullDocument = nonNullDocument || doc != nullptr;
    return answer;
  }
  HRESULT get_DisplayName(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_ToolTip(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_BitmapFile(BSTR*) override { return E_NOTIMPL; }

  HRESULT answer = S_OK;
  int dialogs = 0;
  bool nonNullDocument = false;
};

inline std::string PropertyFixture(const std::string& name) { return std::string(TELLMAR_FIXTURES_DIR) + "/" + name; }

}  // namespace tellmar::test
