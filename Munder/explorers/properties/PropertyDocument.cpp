// The page document's adapter for property rows.
#include "explorers/PropertyDocument.h"

#include "model/page/MunderDoc.h"
#include "model/page/MunderView.h"
#include "model/project/PageEntry.h"

void CMunderDocProperties::CommitDomChanges() { document_.CommitDomChanges(); }

const CScriptLibrary& CMunderDocProperties::GetScripts() const { return document_.GetScripts(); }

std::string CMunderDocProperties::GetPlatformId() const {
  IPageEntry* entry = document_.GetEntry();
  return entry != nullptr ? entry->GetPlatformID() : std::string();
}

tellmar::xml::Node CMunderDocProperties::GetDomRoot() const {
  return document_.GetXmlDocument().GetDomDocument().AsNode();
}

// Invalid is the one error kind that becomes S_FALSE, a success code that says the page breaks its
// DTD; other failures become E_FAIL. CAttributeRow::SetValue relies on the split: it judges an
// edit by the errors it brings unless this returns a failure code.
HRESULT CMunderDocProperties::ValidateDom(std::vector<tellmar::xml::ParseError>& errors) {
  const tellmar::Status status = document_.GetXmlDocument().GetDomDocument().Validate(nullptr, &errors);
  if (status.ok()) return S_OK;
  return status.kind() == tellmar::ErrorKind::Invalid ? S_FALSE : E_FAIL;
}

void CMunderDocProperties::RevertDom() { document_.RevertDomChanges(); }

CProjectItem* CMunderDocProperties::GetItem() const { return document_.GetItem(); }

BOOL CMunderDocProperties::FindToolObject(const std::string& id, IMunderTool** tool) {
  if (tool == nullptr) return FALSE;
  *tool = nullptr;
  // dynamic_cast gives null both for a missing design view and for one without the finder
  // interface, so either case answers FALSE with the output already cleared.
  auto* finder = dynamic_cast<IToolObjectFinder*>(document_.GetDesignView());
  return finder != nullptr ? finder->FindToolObject(id, tool) : FALSE;
}
