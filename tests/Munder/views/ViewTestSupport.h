// Pages in views for tests: an HTML view that shows a page through the page tests' design sheets, and the page window's frame.
#pragma once

#include <string>
#include <vector>

#include "model/page/MunderDoc.h"
#include "views/ZorvekHtmlView.h"

namespace tellmar::test {

/// The design view as far as these tests need one: it shows the page text
/// through the design publisher of the page tests' install folder
/// (cards become marked divisions), in design mode, and reads it back as
/// XHTML through the design importer, without markers. It registers itself
/// as the page's design view.
class TestDesignView : public CZorvekHtmlView {
 public:
  BOOL IsDesignView() const override { return TRUE; }
  void OnInitialUpdate(CMunderDoc* document) override;
  BOOL SetReadOnly(BOOL readOnly) override;
  BOOL SetMarkupText(const std::string& text) override;
  BOOL GetMarkupWithMarkers(std::string& out) override;
  void ShowMarkupError() override { ++markupErrors; }

  int loads = 0;
  int markupErrors = 0;
};

/// The bytes of the bundled sample project's home page.
std::string SamplePageText();

/// The component's document element as XML text (void elements closed).
std::string DesignXhtml(const tellmar::htmledit::Element& element);

/// A page window's frame: every view but the sender shows the page text
/// again; the active view is the one the test names.
class TestPageFrame : public IDocumentFrame {
 public:
  void TitleChanged(const std::string&) override {}
  void ModifiedChanged(bool) override {}
  void UpdateAllViews(IMunderView* sender, std::intptr_t hint, void* hintObject) override;
  IMunderView* GetActiveView() override { return activeView; }

  CMunderDoc* document = nullptr;
  std::vector<CZorvekEditView*> views;
  IMunderView* activeView = nullptr;
};

}  // namespace tellmar::test
