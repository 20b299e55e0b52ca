// The design view: a page shown as design HTML in the editing component, read back through HTML Tidy, with its editing rules.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "com/Unknown.h"
#include "htmledit/TextBackend.h"
#include "interfaces/MunderLib.h"
#include "model/page/MunderView.h"
#include "model/support/XmlDocument.h"
#include "views/ContextMenu.h"
#include "views/design/DesignCardTracker.h"
#include "views/FontChoice.h"
#include "views/ZorvekHtmlView.h"
#include "views/design/CardReadBack.h"
#include "views/design/ContextCommands.h"
#include "views/design/DesignCommands.h"
#include "views/design/DesignContext.h"
#include "views/design/DesignViewState.h"
#include "views/design/FontCommand.h"
#include "views/design/PictureInsertion.h"
#include "views/design/ToolInsertion.h"
#include "views/design/TypedText.h"

struct IHtmlTidy;
class ISheetRunner;

/// The status-bar text when the design view's HTML could not be turned back
/// into page mark-up; the edit stays pending and is tried again.
inline constexpr const char* kDesignReadBackFailed =
    "The design view's changes could not be turned into mark-up; they are kept and tried again.";

/// The design view of a page window, over the HTML editing component. It
/// shows the page as the design HTML of the page's transforms (markers as
/// hidden elements), puts the caret back after each load, reads the HTML
/// back through HTML Tidy and the transforms for the commits, shows a page
/// that cannot be shown (does not parse, is not valid, does not transform)
/// read-only with the reason, and enforces the editing rules: the template
/// and an IML page outside its editable areas take no text, text stands in
/// paragraphs, atomic units (cards, tasks, objects, labels) are selected,
/// skipped and deleted whole, and a deck keeps its last card.
///
/// Free of any toolkit; the window adapter hosts the component
/// (`OnCreate`). Used by the user-interface thread only.
class CMunderView : public CZorvekHtmlView, public IPendingToolHolder, public IToolObjectFinder {
 public:
  /// Reads the design font (Settings\DesignViewFont, DesignViewFontSize) from the user profile.
  CMunderView();
  ~CMunderView() override;

  /// The fonts the design sheet sets a page's first screen in, in the user's
  /// design font: the body's text, bold and italic, and the labels and card
  /// heads (regular and bold at 8pt). A design font size of the user's own
  /// leaves the body's fonts out: the layout works out their pixels.
  static std::vector<tellmar::htmledit::FontSpec> FirstScreenFonts();

  // -- The view's own calls -------------------------------------------------------------

  /// Shows the document's page again: loaded when it parses (and validates),
  /// else read-only with the reason.
  void OnUpdate();
  /// Commits the view to the document at once, as a caret move (no undo step).
  void CommitNow();
  /// A caret in the page as loaded goes in without a read-back; any other selection is read back.
  void CommitSelection() override;
  /// Runs one of the design view's commands (design_cmd); FALSE for another id.
  BOOL OnCommand(unsigned id);
  /// Sets a design command's user interface; FALSE for another id.
  BOOL OnUpdateCommand(unsigned id, CCmdUI& ui);
  /// Shows the style name; nothing else.
  void SetParagraphStyle(const char* style);
  /// The selection is a picture of an atomic unit, or touches a unit
  /// (MunderViewRules.cpp; the answers are views/design/DesignRules.h).
  BOOL IsSelectionInAtomicMaster();
  /// A click outside the paragraphs: the caret to the end of the paragraph
  /// before it, or above a card to the start of its first; FALSE elsewhere.
  BOOL PlaceCaretForClick(MarkupPointer& pointer);

  // -- The collaborators (views/design/) ---------------------------------------------------

  /// The context menu, links, the element property sheets and the menu's element commands.
  CContextCommands& GetContextCommands() { return contextCommands_; }
  /// The Font dialog and the font size.
  CFontCommand& GetFontCommand() { return font_; }
  /// Tools of the Tools Explorer put into the page, and the tool objects behind them.
  CToolInsertion& GetToolInsertion() { return tools_; }
  /// Pictures put in at the caret, at a point, dropped or pasted as files.
  CPictureInsertion& GetPictureInsertion() { return pictures_; }
  /// What the view shows and whether the caret has been put in.
  const CDesignViewState& GetState() const { return state_; }
  /// Whether a commit after typing into one text node writes the page text
  /// in place (on unless turned off, to compare with the read-back's text).
  void SetTypedTextInPlace(bool on) { typedText_ = on; }

 private:
  // The operations the design view replaces stay private: callers reach them
  // through the editing-view base (CZorvekEditView) and its interfaces.

  // -- Framework ----------------------------------------------------------------------

  /// Registers itself as the document's design view, then the base's.
  void OnInitialUpdate(CMunderDoc* document) override;
  /// A view being deactivated lets go of its pending tool.
  void OnActivateView(bool activate, CZorvekEditView* activated, CZorvekEditView* deactivated) override;
  /// IPendingToolHolder
  void ReleasePendingTool() override { tools_.ReleasePendingTool(); }
  /// IToolObjectFinder: the Properties Explorer's tool rows ask here.
  BOOL FindToolObject(const std::string& id, IMunderTool** tool) override {
    return tools_.GetToolObjects().FindToolObject(id, tool) == S_OK ? TRUE : FALSE;
  }

  // -- The editing-view base's operations ----------------------------------------------

  BOOL IsDesignView() const override { return TRUE; }
  void CommitContent() override;
  void ShowMarkupError() override { SetReadOnly(TRUE); }
  /// Sets the read-only flag and look (grey body, editable areas locked); the previous flag.
  BOOL SetReadOnly(BOOL readOnly) override;
  /// Design HTML to page mark-up: cleaned by HTML Tidy, then the document's
  /// TransformFromDesign. FALSE (text emptied) when either fails; the page
  /// document is left as it was.
  BOOL ConvertToMarkup(std::string& text) override;
  BOOL LoadFromXmlDocument(CXmlDocument* page) override;
  BOOL SetMarkupText(const std::string& text) override;
  /// The view's content as page mark-up with the caret or selection markers.
  /// FALSE while the view shows no design HTML of the page, or when the
  /// read-back failed (the status bar says so once).
  BOOL GetMarkupWithMarkers(std::string& out) override;
  bool IsFocusInView() override { return IsFocusInside(); }
  void TakeFocus() override;
  /// Cut, Copy and Paste are refused while the selection touches an atomic unit.
  BOOL OnEditCommand(EditCommand command) override;
  void OnUpdateEditCommand(EditCommand command, CCmdUI& ui) override;

  // -- Document events and designer hooks -----------------------------------------------

  HRESULT OnDocumentComplete() override;
  HRESULT OnHtmlSelectionChange(EventObject* event) override;
  HRESULT OnHtmlResizeEnd(EventObject* event) override;
  HookResult PreEditKeyPress(EventObject* event) override;
  HookResult PreEditMouseDown(EventObject* event) override;
  HookResult PreEditContextMenu(EventObject* event) override;
  HookResult NotifyEditKeyPress(EventObject* event) override;
  HookResult EditTranslateAccelerator(DISPID dispid, EventObject* event) override;
  /// The component's contextmenu event: no menu on a scroll bar; otherwise
  /// the context commands show their menu at the event's screen point. The
  /// component's own menu never shows.
  HRESULT OnHtmlContextMenu(EventObject* event) override;
  // Drags, drops and pastes (MunderViewDrops.cpp).
  HRESULT OnHtmlDragEnter(EventObject* event) override;
  HRESULT OnHtmlDrop(EventObject* event) override;
  HRESULT OnHtmlPaste(EventObject* event) override;

  /// The first caret placement, after the first load in the active window,
  /// posted to the window so that it runs once the component has settled.
  void OnPostLoad();
  /// Unless the caret stands in an editable paragraph, puts it at the start
  /// of the first paragraph and commits.
  void EnsureCaretInParagraph();
  /// The caret at a paragraph's start in the page text as loaded, as the
  /// page's caret, found from the cards' places in the text; FALSE when
  /// only a read-back tells where it goes.
  BOOL CommitCaretInLoadedText();
  BOOL IsCaretInEditableParagraph();
  bool PageParses() const;
  void PlaceCaretInFirstParagraph();
  void RestoreSelectionFromMarkers(BOOL probe);
  void ApplyDesignFont();
  /// Points the design's base and its pictures at the page's folder; what is
  /// already so is left alone.
  void ResolveAgainstPageFolder();
  void ShowUnshownPage(const std::string& reason);
  void ReportReadBackFailure();
  /// The page's new text card by card (CCardReadBack::UpdateChangedCards),
  /// unless the view has an edit of its own pending.
  BOOL UpdateChangedCards();
  std::string WithMarkers(const MarkupPointer* start, const MarkupPointer* end,
                          const std::function<std::string()>& serialize);
  /// After a read-back of `page`: holds the text node of a caret, for the next commit.
  void AnchorTypedText(const std::string& page, bool caret);
  // The effects of the editing rules (MunderViewRules.cpp).
  BOOL InsertParagraphAt(MarkupPointer& pointer);
  bool DeleteAtomicUnit(MarkupPointer& start, MarkupPointer& end, const ElementPtr& master);
  void PlaceCaretWhereCardWas(const MarkupPointer& where);
  bool DeleteAtCaret(bool forward);
  BOOL DeleteBackward();
  BOOL DeleteForward();
  bool MoveCaretPastAtomic(bool left);
  void AdjustSelection();
  BOOL PrepareParagraphCaretAnchor(MarkupPointer& pointer);
  BOOL ApplyToParagraphsInSelection(const std::function<void(Element&)>& apply);
  /// Formatting rule: left alone until the document is complete; lists,
  /// indentation and a selection touching an atomic unit disable; else the
  /// base's rule over the platform's formatting mask.
  void UpdateFormatCommand(CCmdUI& ui, std::string_view name, DWORD bit);
  /// Sets the align attribute of the paragraphs the selection touches.
  void JustifyParagraphs(const char* align);
  void SelectRange(const MarkupPointer& start, const MarkupPointer& end, bool quiet);
  void Beep(UINT type = 0);
  bool IsFocusInside() const;
  bool IsActivePageView() const;
  // Drops (MunderViewDrops.cpp).
  void DropPendingTool(EventObject* event);

  // What the view's collaborators reach of it.
  class Context final : public IDesignContext, public ICardReadBackContext {
   public:
    explicit Context(CMunderView& view) : view_(view) {}
    tellmar::htmledit::HtmlEditor* GetEditor() override;
    CMunderDoc* GetPage() override;
    IPrompter& GetPrompter() override;
    void CommitNow() override;
    BOOL InsertMarkupAtCaret(const std::string& markup, BOOL validate, BOOL select,
                             const std::string* page = nullptr) override;
    BOOL PlaceCaretMarker(const tellmar::xml::Node& node, int where) override;
    void ClearSelectionMarkers(BOOL collapse) override;
    void ActivateView() override;
    void MarkContentChanged() override;
    bool IsReadOnly() override;
    BOOL AtClientPoint(int clientX, int clientY, const std::function<BOOL()>& step) override;
    void ScreenToClientPoint(int& x, int& y) override;
    void EnsureCaretInParagraph() override { view_.EnsureCaretInParagraph(); }
    void CommitCaretMove() override;
    bool CanFormatSelection() override;
    DWORD GetFormattingMask() override { return view_.GetEnabledCommandMask(); }
    CDesignCardTracker& GetCardTracker() override { return view_.cardTracker_; }
    BOOL ConvertToMarkup(std::string& text) override { return view_.ConvertToMarkup(text); }
    std::string WithMarkers(const MarkupPointer* start, const MarkupPointer* end,
                            const std::function<std::string()>& serialize) override {
      return view_.WithMarkers(start, end, serialize);
    }

   private:
    CMunderView& view_;
  };

  CDesignCardTracker cardTracker_;
  CDesignViewState state_;
  bool designFont_ = false;
  std::string designFontFamily_;
  std::string designFontSize_;
  Context context_{*this};
  CToolInsertion tools_{context_};
  CContextCommands contextCommands_{context_, state_};
  CFontCommand font_{context_};
  CPictureInsertion pictures_{context_};
  CCardReadBack cards_{context_};
  CTypedText typed_;
  bool typedText_ = true;

  bool readBackFailureShown_ = false;
};
