// The page document: the one holder of an open page's mark-up, its DOM and its file.
#include "model/page/MunderDoc.h"

#include <cerrno>
#include <cstdio>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include "model/catalogue/Catalogue.h"
#include "model/page/Markers.h"
#include "model/project/PageEntry.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectExplorer.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItem.h"
#include "model/project/ProjectItemPageEntry.h"
#include "model/project/ProjectTree.h"
#include "model/services/MainFrame.h"
#include "model/services/ShellServices.h"
#include "model/support/FileHelpers.h"
#include "model/text/PageFile.h"
#include "model/text/PageText.h"

namespace {

// The values of the attribute `name` that more than one element under
// `root` carries.
std::set<std::string> RepeatedValues(const tellmar::xml::Node& root, std::string_view name) {
  std::set<std::string> seen, repeated;
  std::vector<tellmar::xml::Node> pending{root};
  while (!pending.empty()) {
    const tellmar::xml::Node node = pending.back();
    pending.pop_back();
    if (node.Type() == tellmar::xml::NodeType::Element && node.HasAttribute(name)) {
      std::string value = node.GetAttribute(name);
      if (!seen.insert(value).second) repeated.insert(std::move(value));
    }
    for (tellmar::xml::Node child = node.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
      pending.push_back(child);
    }
  }
  return repeated;
}

// The design importer drops the later of two elements with one id, as a
// split paragraph or a copied card brings one in; an id the page repeated
// already stays the author's to mend. The design HTML names those on its
// root element, each between blanks.
void NameIdsThePageRepeats(CXmlDocument& design, CXmlDocument& page) {
  tellmar::xml::Node root = design.GetRootElement();
  if (root.IsNull()) return;
  const std::set<std::string> carried = RepeatedValues(root, "data-wml-id");
  if (carried.empty() || !page.IsRootLoaded()) return;
  std::string names;
  for (const std::string& id : RepeatedValues(page.GetDomDocument().AsNode(), "id")) {
    if (carried.count(id) != 0) names += " " + id + " ";
  }
  if (!names.empty()) (void)root.SetAttribute("data-w-repeated-ids", names);
}

std::string Format(const char* pattern, const std::string& a, const std::string& b) {
  const int length = std::snprintf(nullptr, 0, pattern, a.c_str(), b.c_str());
  std::string out(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  std::snprintf(out.data(), out.size() + 1, pattern, a.c_str(), b.c_str());
  return out;
}

void ShowError(const std::string& text) { GetPrompter().MessageBox(text, "", MB_OK | MB_ICONEXCLAMATION, 0); }

CCatalogue* Catalogue() {
  IApplication* app = GetTellmarApp();
  return app != nullptr ? app->GetCatalogue() : nullptr;
}

}  // namespace

CMunderDoc::CMunderDoc() : m_xMunderDoc(XMunderDoc::Create(*this)) {
  // A commit of a few typed characters parses the card they are in, not the page.
  m_xml.ReuseParses();
  if (IApplication* app = GetTellmarApp()) {
    undo_.SetLimit(app->GetUserProfile().GetProfileInt("Settings", "UndoLevels", 200));
  }
}

CMunderDoc::~CMunderDoc() { m_xMunderDoc.reset(); }

void CMunderDoc::SetTitle(const std::string& title) {
  m_strTitle = title;
  if (!m_bTitleSet && entry_ != nullptr) {
    m_strTitle = entry_->GetProjectRelativePath();
    m_bTitleSet = true;
  }
  if (frame_ != nullptr) frame_->TitleChanged(m_strTitle);
}

void CMunderDoc::SetPathName(const std::string& path, bool /*addToRecent*/) { m_strPathName = path; }

BOOL CMunderDoc::OnNewDocument() {
  ClearPropertiesExplorer();
  return TRUE;
}

BOOL CMunderDoc::OnOpenDocument(const std::string& path) {
  IProjectTree* tree = AppGetProjectTree();
  CProjectItem* item = tree != nullptr ? tree->GetOpeningItem() : nullptr;
  ownedEntry_ = item != nullptr ? std::make_unique<CProjectItemPageEntry>(*item) : nullptr;
  const BOOL opened = OpenEntry(ownedEntry_.get(), path);
  if (!opened) ownedEntry_.reset();
  return opened;
}

BOOL CMunderDoc::OpenEntry(IPageEntry* entry, const std::string& path) {
  entry_ = entry;
  if (entry != nullptr && (entry->GetType() & kTypePage) != 0) return OpenPage(path);
  LaunchEntry(path);  // no page window stays open, whether or not it started
  entry_ = nullptr;
  return FALSE;
}

BOOL CMunderDoc::OpenPage(const std::string& path) {
  const std::string platformId = entry_->GetPlatformID();
  if (CCatalogue* catalogue = Catalogue()) {
    m_pPlatform = catalogue->GetPlatforms().Find(platformId);
    if (m_pPlatform != nullptr) m_dwPlatformUI = m_pPlatform->GetPlatformUI();
  }
  m_bCommonForm = entry_->IsInUnpublishedDeviceNode() != FALSE;
  // The design view's first transform needs the design sheet: found (which
  // compiles it, the first time) beside the page's read and parse, on a
  // thread joined once they are done.
  std::jthread designSheet;
  if (CCatalogue* catalogue = Catalogue()) {
    designSheet = std::jthread([catalogue] { (void)catalogue->GetPublishers().Find(kDesignWindowPlatform); });
  }
  const HRESULT hr = LoadPage();
  if (designSheet.joinable()) designSheet.join();
  if (FAILED(hr)) {
    ShowError(Format("Error opening %s - %s", path, GetErrorText(static_cast<DWORD>(hr))));
    entry_ = nullptr;
    return FALSE;
  }
  entry_->SetOpenDocument(this);
  m_pDesignImporter = nullptr;
  m_pPlatformPublisher = nullptr;
  m_strPublisherPlatformId = platformId;
  m_bCommitTransformsFound = false;
  if (m_xml.IsCreated() && m_xml.IsRootLoaded() && m_xml.IsParsed()) {
    ScheduleRefresh();
  } else {
    ClearPropertiesExplorer();
  }
  m_bLoaded = true;
  if (hr == S_OK) {
    if (IMainFrame* frame = GetShellServices().mainFrame) {
      frame->UpdateSimulators(this);
      frame->UpdateFontSizeCombo(this);
    }
  }
  return TRUE;
}

BOOL CMunderDoc::LaunchEntry(const std::string& path) {
  if (entry_ != nullptr && (entry_->GetType() & kTypeLinked) != 0) {
    // Regenerated before use; a failure leaves the last generated file to show.
    if ((entry_->GetType() & kTypeConvertedImage) != 0) {
      entry_->ConvertImage();
    } else if ((entry_->GetType() & kTypeFile) != 0) {
      entry_->CopyLinkedFile();
    }
  }
  IShellLauncher* launcher = GetShellLauncher();
  const DWORD error = launcher != nullptr ? launcher->Launch(ExpandEnvironmentPath(path)) : ENOSYS;
  if (error == 0) return TRUE;
  ShowError(Format("Error launching '%s' - %s", path, GetErrorText(error)));
  return FALSE;
}

HRESULT CMunderDoc::LoadPage() {
  // The raw form follows the declarations and scripts the load finds.
  rawFormCache_.reset();
  std::string text;
  const bool linked = (entry_->GetType() & kTypeLinked) != 0;
  if (linked) {
    const HRESULT generated = entry_->GenerateLinkedPageMarkup(text);
    // A source that is not there must not open as an empty page.
    if (generated != S_OK) return FAILED(generated) ? generated : HResultFromErrno(ENOENT);
    format_ = PageTextFormat();
  } else {
    const DWORD error = ReadPageFile(entry_->GetFullPath(), text, format_);
    if (error != 0) return HResultFromErrno(static_cast<int>(error));
  }
  // Every DOCTYPE switch works on the text with its scripts encoded: a
  // script's "<" or ">" then never hides the page's declaration, and nothing
  // is ever put inside a script.
  m_scripts.EncodeScriptBlocks(text, m_strPreDeclScripts, m_strPreDeclSpace);
  int position = 0;
  if (linked) {
    m_strPageDocType = m_pPlatform != nullptr ? m_pPlatform->GetDocType() : std::string();
    m_strEditingDocType = FindDocTypeDeclaration(text, position);
    m_bReadOnly = true;
  } else {
    m_strPageDocType = FindDocTypeDeclaration(text, position);
    m_strEditingDocType = m_pPlatform != nullptr ? EditingDocTypeDeclaration(m_pPlatform->GetDocumentElement(),
                                                                             m_pPlatform->GetEntityDtd())
                                                 : std::string();
    SwitchDocType(text, TRUE);
  }
  m_strMarkup = text;
  m_xml.SetBaseUrl(entry_->GetFullPath());
  const HRESULT hr = m_xml.LoadXml(m_strMarkup, m_bCommonForm ? FALSE : TRUE);
  if (SUCCEEDED(hr)) {
    SetModified(FALSE);
    // The text as opened is the first undo base: an edit that comes before
    // any caret move (a tool, the Properties Explorer) then undoes to it
    // rather than to an empty page.
    undo_.ResetBaseline(RawForm(m_strMarkup, nullptr));
    commit_.MarkTextLoaded();
  }
  return hr;
}

BOOL CMunderDoc::Save() {
  if (m_bReadOnly || entry_ == nullptr) return FALSE;
  // As RawForm, the markers taken out before the scripts come back.
  std::string copy = EncodeSpecialChars(m_strMarkup);
  SwitchDocType(copy, FALSE);
  // The declaration that names the install folder's DTD is the program's,
  // never the page's: a text still holding it is not written at all.
  int position = 0;
  if (const std::string written = FindDocTypeDeclaration(copy, position);
      !m_strEditingDocType.empty() && written == m_strEditingDocType && m_strPageDocType != m_strEditingDocType) {
    ShowError(
        Format("%s was not saved: its text names the program's own DOCTYPE declaration <%s> in place of "
               "the page's own. The file is left as it was.",
               entry_->GetProjectRelativePath(), written));
    return FALSE;
  }
  StripMarkers(copy);
  m_scripts.DecodeScriptBlocks(copy, m_strPreDeclScripts, m_strPreDeclSpace);
  const DWORD error = WritePageFile(entry_->GetFullPath(), copy, format_);
  if (error == 0) {
    SetModified(FALSE);
    return TRUE;
  }
  std::string text = Format("Error saving %s: %s", entry_->GetProjectRelativePath(), GetErrorText(error));
  if (error == EACCES || error == EPERM || error == EROFS) {
    text += "\n\nThis could be caused by your file being set to 'Read-only'.";
  }
  ShowError(text);
  return FALSE;
}

BOOL CMunderDoc::OnSaveDocument(const std::string& /*path*/) { return Save(); }

BOOL CMunderDoc::DoFileSave() { return Save(); }

void CMunderDoc::OnCloseDocument() {
  rawFormCache_.reset();
  if (entry_ != nullptr) {
    m_xml.Reset();
    entry_->SetOpenDocument(nullptr);
    entry_ = nullptr;
    ownedEntry_.reset();
  }
  m_bLoaded = false;
  ClearUndoHistory();
  ClearPropertiesExplorer();
  m_xMunderDoc.reset();
}

std::string CMunderDoc::GetUnmarkedTitle() const {
  const bool marked = m_strTitle.size() >= 2 && m_strTitle.compare(m_strTitle.size() - 2, 2, " *") == 0;
  return marked ? m_strTitle.substr(0, m_strTitle.size() - 2) : m_strTitle;
}

BOOL CMunderDoc::SaveModified() {
  if (!m_bModified) return TRUE;
  IProjectExplorer* explorer = AppGetProjectExplorer();
  if (explorer != nullptr && explorer->IsSaving()) return DoFileSave();
  switch (GetPrompter().MessageBox("Save changes to " + GetUnmarkedTitle() + "?", "",
                                   MB_YESNOCANCEL | MB_ICONEXCLAMATION, 0)) {
    case IDYES: return DoFileSave();
    case IDNO: return TRUE;
    default: return FALSE;
  }
}

void CMunderDoc::SetModified(BOOL modified) {
  const bool wasModified = m_bModified;
  if (m_bReadOnly) {
    m_bModified = false;
  } else {
    const bool marked = m_strTitle.size() >= 2 && m_strTitle.compare(m_strTitle.size() - 2, 2, " *") == 0;
    const std::string oldTitle = m_strTitle;
    if (modified && !marked) m_strTitle += " *";
    if (!modified && marked) m_strTitle.resize(m_strTitle.size() - 2);
    m_bModified = modified != FALSE;
    if (!modified) undo_.MarkSaved();
    if (frame_ != nullptr && m_strTitle != oldTitle) frame_->TitleChanged(m_strTitle);
  }
  if (frame_ != nullptr && m_bModified != wasModified) frame_->ModifiedChanged(m_bModified);
}

BOOL CMunderDoc::GetMarkup(std::string& out) const {
  out = m_strMarkup;
  return TRUE;
}

BOOL CMunderDoc::GetParseErrorText(int* filePos, int* line, int* linePos, std::string& text) {
  text = m_xml.GetParseErrorText();
  m_xml.GetErrorPosition(filePos, line, linePos);
  return TRUE;
}

void CMunderDoc::SwitchDocType(std::string& text, BOOL toEditing) {
  // The one place where the page's two declarations change hands: a page
  // whose platform has no local DTD switches nothing either way.
  if (m_strEditingDocType.empty()) return;
  ::SwitchDocType(text, toEditing != FALSE, m_strPageDocType, m_strEditingDocType);
}

CProjectItem* CMunderDoc::GetItem() const { return entry_ != nullptr ? entry_->GetItem() : nullptr; }

std::string CMunderDoc::GetToolFileName() { return entry_ != nullptr ? entry_->GetFullPath() : std::string(); }

std::string CMunderDoc::GetToolDeviceNodeName() {
  CProjectItem* item = GetItem();
  const CProjectItem* node = item != nullptr ? item->GetOwner() : nullptr;
  return node != nullptr ? node->GetName() : std::string();
}

std::string CMunderDoc::GetToolPlatformId() { return entry_ != nullptr ? entry_->GetPlatformID() : std::string(); }

void CMunderDoc::ClearUndoHistory() { undo_.Clear(); }

// -- Transforms -----------------------------------------------------------------

CXslTransform* CMunderDoc::FindTransform(bool publisher, const std::string& platformId) {
  CCatalogue* catalogue = Catalogue();
  if (catalogue == nullptr) return nullptr;
  CTransformerInfo* info =
      publisher ? catalogue->GetPublishers().Find(platformId) : catalogue->GetImporters().Find(platformId);
  return info != nullptr ? &info->GetTransform() : nullptr;
}

std::string CMunderDoc::TransformBasePath() const {
  return entry_ != nullptr ? entry_->GetParentPathWithSlash() : std::string();
}

CXslTransform* CMunderDoc::GetPlatformImporter() {
  return entry_ != nullptr ? FindTransform(false, entry_->GetPlatformID()) : nullptr;
}

bool CMunderDoc::TransformFromDesign(std::string& html) {
  CXmlDocument design;
  if (design.LoadXml(html, FALSE) != S_OK || !design.IsCreated() || !design.IsRootLoaded() || !design.IsParsed() ||
      !design.IsValid()) {
    return false;
  }
  if (!m_bCommitTransformsFound) {
    m_pDesignImporter = FindTransform(false, kDesignWindowPlatform);
    m_pPlatformPublisher = FindTransform(true, m_strPublisherPlatformId);
    m_bCommitTransformsFound = true;
  }
  if (m_pDesignImporter == nullptr) return false;
  const std::string basePath = TransformBasePath();
  NameIdsThePageRepeats(design, m_xml);
  CXmlDocument imported;
  if (m_pDesignImporter->Transform(design, imported, basePath) != S_OK) return false;
  CXmlDocument published;
  CXmlDocument* result = &imported;
  if (!m_bCommonForm) {
    if (m_pPlatformPublisher == nullptr || m_pPlatformPublisher->Transform(imported, published, basePath) != S_OK) {
      return false;
    }
    result = &published;
  }
  std::string markup;
  if (result->GetXml(markup) != S_OK) return false;
  // The design HTML cannot carry the page's prolog: the page keeps its own.
  RestorePageProlog(markup, m_strMarkup);
  html = std::move(markup);
  return true;
}

BOOL CMunderDoc::TransformToDesign(CXmlDocument& src, CXmlDocument& dst) {
  std::string html;
  if (!TransformToDesignText(src, html)) return FALSE;
  // As CXslTransform::Transform reads a result: its blank text as written.
  dst.KeepAllBlankText();
  return dst.LoadXml(html, FALSE) == S_OK ? TRUE : FALSE;
}

BOOL CMunderDoc::TransformToDesignText(CXmlDocument& src, std::string& html) {
  CXslTransform* designPublisher = FindTransform(true, kDesignWindowPlatform);
  if (designPublisher == nullptr) return FALSE;
  const std::string basePath = TransformBasePath();
  if (m_bCommonForm) return designPublisher->TransformToText(src, html, basePath) == S_OK ? TRUE : FALSE;
  CXslTransform* importer = GetPlatformImporter();
  if (importer == nullptr) return FALSE;
  return importer->TransformThenToText(src, *designPublisher, html, basePath) == S_OK ? TRUE : FALSE;
}

BOOL CMunderDoc::TransformTextToDesign(std::string& text) {
  CXmlDocument page;
  page.SetBaseUrl(entry_ != nullptr ? entry_->GetFullPath() : std::string());
  if (page.LoadXml(text, m_bCommonForm ? FALSE : TRUE) != S_OK) return FALSE;
  CXmlDocument design;
  if (!TransformToDesign(page, design)) return FALSE;
  std::string html;
  if (design.GetXml(html) != S_OK) return FALSE;
  text = std::move(html);
  return TRUE;
}
