// Decks opened in a page document of the staged install, and a sheet runner that scripts the user.
#pragma once

#include <functional>
#include <string>

#include "PageDocFixture.h"
#include "sheets/ElementSheets.h"

namespace tellmar::test {

/// Each sheet's run is a function a test sets: it edits the record and
/// answers OK (true) or Cancel; an unset one answers Cancel.
struct ScriptedSheetRunner : ISheetRunner {
  bool RunAnchorSheet(CAnchorData& d) override { return anchor && anchor(d); }
  bool RunAssignKeySheet(CAssignKeyData& d) override { return key && key(d); }
  bool RunAssignEventSheet(CAssignEventData& d) override { return event && event(d); }
  bool RunTimerSheet(CTimerData& d) override { return timer && timer(d); }
  bool RunSelectSheet(CSelectData& d) override { return select && select(d); }
  bool RunSelectWMLSheet(CSelectWMLData& d) override { return selectWml && selectWml(d); }
  bool RunPagePropertiesSheet(CPagePropertiesData& d, DWORD ui) override {
    platformUI = ui;
    return page && page(d);
  }
  void ShowSourceView(CMunderDoc&) override { ++sourceShown; }

  std::function<bool(CAnchorData&)> anchor;
  std::function<bool(CAssignKeyData&)> key;
  std::function<bool(CAssignEventData&)> event;
  std::function<bool(CTimerData&)> timer;
  std::function<bool(CSelectData&)> select;
  std::function<bool(CSelectWMLData&)> selectWml;
  std::function<bool(CPagePropertiesData&)> page;
  DWORD platformUI = 0;
  int sourceShown = 0;
};

/// A WML 1.1 deck opened as a page of the platform `platformId`.
class SheetTest : public PageDocTest {
 protected:
  SheetTest() : PageDocTest(TELLMAR_TEST_INSTALL_DIR) {}

  /// Opens a deck whose cards are `cards` (the text inside <wml>); the page
  /// must be valid unless `mustBeValid` is false.
  void Open(const std::string& cards, const std::string& platformId = "wap:1.1", bool mustBeValid = true);
  /// The first node the XPath selects in the page's DOM.
  tellmar::xml::Node At(const std::string& path);
  /// The deck's mark-up inside <wml>, markers taken out and line ends dropped.
  std::string Deck();
  bool Valid() { return doc.GetXmlDocument().IsValid(); }
  int UndoSteps() const { return static_cast<int>(doc.GetUndoStore().GetUndoCount()); }
  CWmlTaskHelper Helper() { return CWmlTaskHelper(doc.GetScripts(), doc.GetXmlDocument().GetDomDocument()); }

  CMunderDoc doc;
  ScriptedSheetRunner runner;
};

}  // namespace tellmar::test
