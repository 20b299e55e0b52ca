// The page document: the one holder of an open page's mark-up, its DOM and its file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/HResult.h"
#include "base/WinTypes.h"
#include "model/page/IdleSync.h"
#include "model/page/MarkupCommit.h"
#include "model/page/UndoStore.h"
#include "model/page/XMunderDoc.h"
#include "model/services/MonotonicClock.h"
#include "model/support/XmlDocument.h"
#include "model/text/PageEncoding.h"
#include "model/text/ScriptLibrary.h"

class CPlatformInfo;
class CProjectItem;
class CXslTransform;
class IMunderView;
class IPageEntry;

/// The platform id of the style sheets between page mark-up and the design
/// view's HTML.
inline constexpr const char* kDesignWindowPlatform = "~designwindow:1.0";

/// What the page window's frame shows of its document: the framework adapter
/// implements it and mirrors the title and the modified flag.
class IDocumentFrame {
 public:
  virtual ~IDocumentFrame() = default;
  virtual void TitleChanged(const std::string& title) = 0;
  virtual void ModifiedChanged(bool modified) = 0;
  /// The framework's update of the page's views: every view but `sender`
  /// (all when null) shows the page text again. The hints pass through.
  virtual void UpdateAllViews(IMunderView* sender, std::intptr_t hint, void* hintObject) = 0;
  /// The application's active view, or null when it is none of this page's views.
  virtual IMunderView* GetActiveView() = 0;
};

/// The document of one page window. A page entry of the project is loaded
/// into it: its file decoded (model/text/PageEncoding.h), the platform's editing
/// DOCTYPE put in, server scripts replaced by their editing markers, and the
/// text parsed (validated unless the page is in the common form). The views
/// show the text and hand every change back; saving writes the page in its
/// own encoding, line ends and DOCTYPE, with scripts raw, no markers, and
/// the no-break space and soft hyphen as "&nbsp;" and "&shy;". An entry that
/// is not a page is regenerated when linked and handed to the desktop.
///
/// Free of any toolkit: a thin framework adapter forwards the framework's
/// calls here and implements IDocumentFrame. Views are reached through
/// IMunderView, the shell through the model's shell services. Tools see the
/// page through its IMunderDoc object (model/page/XMunderDoc.h). Used by the
/// user-interface thread only.
///
/// Every change of the text comes in through SetMarkup (model/page/MarkupCommit.h),
/// which keeps the undo store (model/page/UndoStore.h); the idle work of
/// model/page/IdleSync.h turns the views' pending changes into commits and
/// refreshes the previews once the text has settled.
class CMunderDoc : private IMunderDocHost, private IMarkupPage, private IIdleSyncPage {
 public:
  /// Loads the script kinds of the install folder's "scripts.xml", reads
  /// the undo depth (Settings\UndoLevels, 200 by default) and makes the
  /// page's IMunderDoc object.
  CMunderDoc();
  ~CMunderDoc() override;
  CMunderDoc(const CMunderDoc&) = delete;
  CMunderDoc& operator=(const CMunderDoc&) = delete;

  // -- The framework's document operations ---------------------------------

  /// The first title set once the document has an entry is replaced by the
  /// entry's project-relative path; later titles pass unchanged.
  virtual void SetTitle(const std::string& title);
  const std::string& GetTitle() const { return m_strTitle; }
  /// The title without the " *" that marks a modified page.
  std::string GetUnmarkedTitle() const;
  /// Keeps the path; never adds it to the recent-file list.
  virtual void SetPathName(const std::string& path, bool addToRecent);
  const std::string& GetPathName() const { return m_strPathName; }
  /// Empties the Properties Explorer.
  virtual BOOL OnNewDocument();
  /// Opens the entry the project tree is opening (IProjectTree::GetOpeningItem).
  virtual BOOL OnOpenDocument(const std::string& path);
  /// Opens `entry` (not owned; it must outlive the document or be unlinked
  /// by closing): a page is loaded and TRUE returned, also when it does not
  /// parse or validate; a page that cannot be read shows "Error opening %s -
  /// %s" and gives FALSE. Any other entry (or none) is regenerated when
  /// linked, handed to the desktop ("Error launching '%s' - %s" when that
  /// fails) and gives FALSE: no page window stays open for it.
  BOOL OpenEntry(IPageEntry* entry, const std::string& path);
  /// Save's result (the path is ignored: pages are saved where they are).
  virtual BOOL OnSaveDocument(const std::string& path);
  /// Resets the DOM, unlinks the entry, forgets the undo history, empties
  /// the Properties Explorer and detaches the page's IMunderDoc object (a
  /// tool that kept it gets failures from then on).
  virtual void OnCloseDocument();
  /// TRUE when the page may close: not modified, saved, or the user chose
  /// not to save. While the Project Explorer's Save All runs, a modified page
  /// is saved without a question.
  virtual BOOL SaveModified();
  /// Save.
  virtual BOOL DoFileSave();

  // -- The page --------------------------------------------------------------

  /// Reads, prepares and parses the page text: S_OK when it parsed and is
  /// valid, S_FALSE when it is stored but not well-formed or not valid, a
  /// failure code when it cannot be read (or a linked page not generated).
  HRESULT LoadPage();
  /// Writes the page back to its file, atomically (the old file stays whole
  /// when writing fails). FALSE for a linked page, or after "Error saving
  /// %s: %s" when the write failed (the page then stays modified).
  BOOL Save();
  /// Sets the modified flag and the title's " *" mark; clearing it also
  /// marks the text as the saved state of the undo history. A linked page is
  /// never modified.
  void SetModified(BOOL modified) override;
  BOOL IsModified() const { return m_bModified ? TRUE : FALSE; }
  /// The page text in its editing form.
  BOOL GetMarkup(std::string& out) const;
  /// Its length in bytes.
  std::size_t GetMarkupLength() const { return m_strMarkup.size(); }
  /// The page text changed only where `revised` (the page written out again,
  /// by the DOM or a transform) reads differently from it; `revised` itself
  /// when the two cannot be compared. Against `original` in place of the
  /// page text when given.
  std::string SplicedMarkup(const std::string& revised, const std::string* original = nullptr) const;
  /// Where and why the last parse or validation failed (null positions skipped).
  BOOL GetParseErrorText(int* filePos, int* line, int* linePos, std::string& text);
  /// Puts the editing DOCTYPE into a text (toEditing) or the page's own back,
  /// unless the user turned DTD switching off.
  void SwitchDocType(std::string& text, BOOL toEditing);
  /// A text in the form the source view shows (script blocks decoded, the
  /// page's own DOCTYPE), and back to the editing form; markers stay.
  std::string GetRawForm(const std::string& text) { return RawForm(text, nullptr); }
  std::string GetEditingForm(const std::string& raw) { return EditingForm(raw); }

  // -- Transforms between page mark-up and the design view's HTML -----------

  /// The importer of the entry's platform, looked up in the catalogue each time.
  CXslTransform* GetPlatformImporter();
  /// Design HTML to page mark-up: the design importer and, unless the page
  /// is in the common form, the platform publisher. On success `html` is
  /// replaced by the mark-up, which keeps the page's own XML declaration and
  /// DOCTYPE (in the form the page text has them now).
  bool TransformFromDesign(std::string& html);
  /// Page DOM to design DOM: the platform importer (unless common form) and
  /// the design publisher.
  BOOL TransformToDesign(CXmlDocument& src, CXmlDocument& dst);
  /// As TransformToDesign, giving the design publisher's output text
  /// without parsing it: for a reader that parses it and refuses a text
  /// that is not well-formed.
  BOOL TransformToDesignText(CXmlDocument& src, std::string& html);
  /// Page text to design HTML: parsed, validated unless common form, then
  /// TransformToDesign.
  BOOL TransformTextToDesign(std::string& text);

  // -- Views and explorers ---------------------------------------------------

  /// The views register themselves in their initial update (not owned).
  void SetDesignView(IMunderView* view) { m_pDesignView = view; }
  void SetSourceView(IMunderView* view) { m_pSourceView = view; }
  IMunderView* GetDesignView() const override { return m_pDesignView; }
  IMunderView* GetSourceView() const override { return m_pSourceView; }
  void SetFrame(IDocumentFrame* frame) { frame_ = frame; }

  // -- Edits, undo and redo ---------------------------------------------------

  /// Takes `text` (editing form, with markers) as the page text. `kind` is
  /// kMarkupEdit for a change of content, kMarkupSelection for a caret or
  /// selection move; `sender` is the view that made it, or null; `noUndo`
  /// keeps an edit out of the undo store. TRUE when the text parsed (valid
  /// or not); otherwise the text is kept, the sender shows the error, the
  /// design view turns read-only and the Properties Explorer empties.
  BOOL SetMarkup(const std::string& text, IMunderView* sender, int kind, BOOL noUndo, std::intptr_t hint = 0,
                 void* hintObject = nullptr);
  /// Undoes (TRUE) or redoes (FALSE) the newest step, through the design view
  /// when it is the active view, else through the source view.
  void UndoRedo(BOOL undo);
  /// The DOM's XML text becomes the page text, as an undoable edit.
  void CommitDomChanges();
  /// Drops what was changed in the DOM through its nodes and not committed:
  /// the page text, unchanged, is parsed again whole. The views, the undo
  /// history and the modified flag stay as they are.
  void RevertDomChanges();

  // -- Idle work and the Properties Explorer ---------------------------------

  /// The idle step of the page; TRUE while a refresh is still pending.
  BOOL OnIdleSync();
  /// Milliseconds until the idle step has work (0: now); none while nothing is pending.
  std::optional<std::uint64_t> GetIdleWait() { return idle_.GetIdleWait(); }
  /// Marks a refresh of the Properties Explorer and the simulators pending,
  /// 100 ms from now, and takes the DOM's current node from the markers.
  void ScheduleRefresh() override;
  /// A view of this page became the active view after another page's.
  void OnActivate(BOOL activate, IMunderView* view);
  /// Shows `node` in the Properties Explorer (emptied for a linked page).
  void ShowNodeProperties(const tellmar::xml::Node& node);
  void ClearPropertiesExplorer() override;
  /// The clock of the idle deadlines (the steady clock unless a test sets one).
  void SetClock(IMonotonicClock& clock) { idle_.SetClock(clock); }

  // -- State -----------------------------------------------------------------

  IPageEntry* GetEntry() const { return entry_; }
  /// The entry's project item, or nullptr.
  CProjectItem* GetItem() const;
  const CPlatformInfo* GetPlatform() const { return m_pPlatform; }
  CXmlDocument& GetXmlDocument() override { return m_xml; }
  const CScriptLibrary& GetScripts() const { return m_scripts; }
  DWORD GetPlatformUI() const { return m_dwPlatformUI; }
  bool IsLoaded() const override { return m_bLoaded; }
  bool IsCommonForm() const { return m_bCommonForm; }
  bool IsReadOnly() const override { return m_bReadOnly; }
  /// How the page file stores its text (kept from the load for the save).
  const PageTextFormat& GetTextFormat() const { return format_; }
  const std::string& GetPageDocType() const { return m_strPageDocType; }
  const std::string& GetEditingDocType() const { return m_strEditingDocType; }
  int GetUndoLimit() const { return undo_.GetLimit(); }
  const CUndoStore& GetUndoStore() const { return undo_; }
  bool IsRefreshPending() const { return idle_.IsRefreshPending(); }
  /// The page as tools see it, handed to them without a reference added;
  /// nullptr once the page has closed (or when it could not be made).
  IMunderDoc* GetMunderDoc() const { return m_xMunderDoc.get(); }

 protected:
  /// Deletes the undo and redo records.
  virtual void ClearUndoHistory();

  std::string m_strMarkup;
  std::string m_strPageDocType;
  std::string m_strEditingDocType;
  CXmlDocument m_xml;
  IPageEntry* entry_ = nullptr;
  const CPlatformInfo* m_pPlatform = nullptr;
  // The transforms a commit from the design view runs, found (and their
  // sheets compiled) at the first such commit.
  CXslTransform* m_pDesignImporter = nullptr;
  CXslTransform* m_pPlatformPublisher = nullptr;
  std::string m_strPublisherPlatformId;
  bool m_bCommitTransformsFound = false;
  CScriptLibrary m_scripts;
  std::string m_strPreDeclScripts;
  std::string m_strPreDeclSpace;
  bool m_bCommonForm = false;
  bool m_bLoaded = false;
  bool m_bTitleSet = false;
  DWORD m_dwPlatformUI = 0;
  IMunderView* m_pDesignView = nullptr;
  IMunderView* m_pSourceView = nullptr;
  bool m_bReadOnly = false;

 private:
  BOOL OpenPage(const std::string& path);
  BOOL LaunchEntry(const std::string& path);
  // The design publisher, the platform importer or publisher as the
  // catalogue has them now; nullptr when it has none.
  static CXslTransform* FindTransform(bool publisher, const std::string& platformId);
  std::string TransformBasePath() const;

  // What commits and undo need of the document (MunderDocEditing.cpp).
  std::string RawForm(const std::string& text, IMunderView* sender) override;
  std::string EditingForm(const std::string& raw) override;
  HRESULT StoreAndParse(const std::string& text) override;
  bool IsWellFormed() override;
  bool GetDomMarkup(std::string& out) override;
  void UpdateAllViews(IMunderView* sender, std::intptr_t hint, void* hintObject) override;
  bool IsDesignViewActive() override;
  void SendToSourceView(const std::string& raw) override;
  CMunderDoc* GetDocument() override { return this; }

  // What the page's IMunderDoc object reads.
  const std::string& GetToolMarkup() override { return m_strMarkup; }
  CXmlDocument& GetToolDom() override { return m_xml; }
  std::string GetToolTitle() override { return m_strTitle; }
  std::string GetToolFileName() override;
  std::string GetToolDeviceNodeName() override;
  std::string GetToolPlatformId() override;
  std::string GetToolPageFolder() override { return TransformBasePath(); }
  CXslTransform* FindToolPublisher(const std::string& platformId) override { return FindTransform(true, platformId); }

  // The entry made for the project tree's item by OnOpenDocument.
  std::unique_ptr<IPageEntry> ownedEntry_;
  PageTextFormat format_;
  std::string m_strTitle;
  std::string m_strPathName;
  bool m_bModified = false;
  IDocumentFrame* frame_ = nullptr;
  // The undo store (with the undo base and the clean count), the commit that
  // feeds it, and the idle deadline with its pending refresh.
  CUndoStore undo_;
  CMarkupCommit commit_{*this, undo_};
  CIdleSync idle_{*this, SteadyClock()};
  // The last text made raw and its raw form (RawForm); forgotten when a load
  // finds the page's declarations and scripts anew.
  std::optional<std::pair<std::string, std::string>> rawFormCache_;
  // Last, so that it is detached before anything it reads goes away.
  XMunderDocPtr m_xMunderDoc;
};
