// The page as property rows see it: its platform, its script kinds, its tool objects and the commit of its DOM.
#pragma once

#include <string>
#include <vector>

#include "base/WinTypes.h"
#include "xml/Document.h"
#include "xml/Node.h"

class CMunderDoc;
class CProjectItem;
class CScriptLibrary;
struct IMunderTool;

/// The page whose node the Properties Explorer shows. Rows write into the
/// page's DOM and then commit it; sources read the platform and ask for
/// tool objects. The page document's adapter (CMunderDocProperties) serves
/// the program, tests a fake that counts commits.
class IPropertyDocument {
 public:
  virtual ~IPropertyDocument() = default;
  /// The DOM's text becomes the page text as one undoable step; the views,
  /// the simulators and the Properties Explorer follow at idle time.
  virtual void CommitDomChanges() = 0;
  /// The page's server-script kinds.
  virtual const CScriptLibrary& GetScripts() const = 0;
  /// The platform id of the page's project entry; empty without one.
  virtual std::string GetPlatformId() const = 0;
  /// The page's project item, or nullptr.
  virtual CProjectItem* GetItem() const = 0;
  /// The inserted tool object with this id in the design view: TRUE with a
  /// counted reference in `*tool`; FALSE with `*tool` null.
  virtual BOOL FindToolObject(const std::string& id, IMunderTool** tool) = 0;
  /// The page document behind, or nullptr.
  virtual CMunderDoc* GetMunderDoc() const = 0;
  /// The document node of the page's DOM as it is now (each commit parses
  /// the page into a new one).
  virtual tellmar::xml::Node GetDomRoot() const = 0;
  /// Checks the page's DOM as it stands against its DTD: S_OK valid, S_FALSE
  /// not valid (also without a DTD) with every error in `errors`, a failure
  /// code when no check could run.
  virtual HRESULT ValidateDom(std::vector<tellmar::xml::ParseError>& errors) = 0;
  /// Drops the DOM's changes since the last commit: the page text is parsed
  /// again, whole, unchanged and without an undo step.
  virtual void RevertDom() = 0;
};

/// The page document as rows see it. Not owned; it must outlive the rows
/// (the Properties Explorer is cleared when a page closes).
class CMunderDocProperties final : public IPropertyDocument {
 public:
  explicit CMunderDocProperties(CMunderDoc& document) : document_(document) {}

  void CommitDomChanges() override;
  const CScriptLibrary& GetScripts() const override;
  std::string GetPlatformId() const override;
  CProjectItem* GetItem() const override;
  /// Asks the page's design view (IToolObjectFinder).
  BOOL FindToolObject(const std::string& id, IMunderTool** tool) override;
  CMunderDoc* GetMunderDoc() const override { return &document_; }
  tellmar::xml::Node GetDomRoot() const override;
  HRESULT ValidateDom(std::vector<tellmar::xml::ParseError>& errors) override;
  void RevertDom() override;

 private:
  CMunderDoc& document_;
};
