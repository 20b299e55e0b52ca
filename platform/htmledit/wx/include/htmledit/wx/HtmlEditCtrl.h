// The wxWidgets window that hosts an HTML editing component: painting, input, focus, scrolling, clipboard, drag and drop.
#pragma once

#include <wx/print.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <array>
#include <functional>
#include <memory>

#include "htmledit/DocumentObserver.h"
#include "htmledit/EditDesigner.h"
#include "htmledit/EditHost.h"
#include "htmledit/HtmlEditor.h"
#include "htmledit/HtmlLayout.h"
#include "htmledit/TextBackend.h"
#include "htmledit/wx/BlinkingCaret.h"
#include "htmledit/wx/CaretBlinkTimer.h"
#include "htmledit/wx/PaintCache.h"

namespace tellmar::htmledit {

class EditDropTarget;

/// A window that shows one editor's document and feeds it the user's input:
/// keys (and what an input method commits, as characters), mouse selection
/// and drag-select, the context menu, the system clipboard (plain text and
/// our own HTML), and drag and drop of text and files with the drop point
/// handed to the events. It paints through Cairo on the window's own
/// (double-buffered) device context, keeps scroll bars for the laid-out
/// page and blinks the caret. Posted tasks of the editor run through
/// CallAfter.
class HtmlEditCtrl : public wxWindow, private IEditHost, private IDocumentObserver, private IDocumentEventSink {
 public:
  HtmlEditCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
  ~HtmlEditCtrl() override;

  HtmlEditor& Editor() { return editor_; }
  /// The layout (display answers, highlights, image folders).
  HtmlLayout& View() { return view_; }

  /// What to do when the context-menu event was not cancelled; by default
  /// the component's own menu (Cut, Copy, Paste, Select All) opens.
  void SetContextMenuHandler(std::function<void(const wxPoint&)> handler) { contextMenu_ = std::move(handler); }

  /// Scrolls the caret into view now.
  void ShowCaret();

  /// What the print command prints: the page fitted to the paper's width.
  std::unique_ptr<wxPrintout> MakePrintout();

  /// Everything that changes what the window shows comes through here.
  void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;

 private:
  friend class EditDropTarget;

  // IEditHost
  void PostTask(std::function<void()> task) override;
  std::optional<std::string> GetClipboardText() override;
  std::optional<std::string> GetClipboardHtml() override;
  std::vector<std::string> GetClipboardFiles() override;
  void SetClipboard(const std::string& text, const std::string& html) override;
  void RequestFocus() override;
  void ScrollCaretIntoView() override;
  bool Print() override;
  // IDocumentObserver, IDocumentEventSink: repaint after changes.
  void OnDocumentChanged(const DocumentChange& change) override;
  void OnDocumentEvent(std::int32_t dispid, EventObject& event) override;

  void Hooks(bool on);
  void OnPaint(wxPaintEvent& event);
  void PaintShown();
  void OnSize(wxSizeEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnWheel(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnFocus(wxFocusEvent& event);
  void Blink(bool shown);
  std::optional<wxRect> CaretStrip();

  MouseInput InputAt(const wxPoint& client, int button, const wxMouseState& state) const;
  void StartDrag(const wxPoint& at);
  void ScrollTo(int x, int y);
  void SyncScrollBars();
  void Changed();
  void RefreshChanged();
  void RestartBlink();
  void PaintOn(void* cairo, const wxRect& box, const PaintOptions& options);
  void PaintDropCaret(void* cairo);

  std::unique_ptr<ITextBackend> text_;
  HtmlEditor editor_;
  HtmlLayout view_;
  CaretBlinkTimer blink_;
  PaintCache paintCache_;
  BlinkingCaret caret_;
  // The caret's place, measured as the page was last drawn: whatever moves
  // the caret or the page has it drawn anew (finding the caret's place walks
  // the lines, too much for each blink).
  std::optional<CaretBox> caretPlace_;
  bool caretOn_ = true;
  bool refreshPending_ = false;
  // The drop caret was drawn at the last paint.
  bool dropShown_ = false;
  // The scroll bars as last set (position, thumb, range; vertical, then
  // horizontal): setting a bar, even to what it shows, has the toolkit lay
  // the whole window out again.
  std::array<int, 6> scrollBars_{-1, -1, -1, -1, -1, -1};
  // Mouse: a press inside the selection may start a drag.
  bool pressPending_ = false;
  bool selecting_ = false;
  wxPoint pressAt_;
  long dropCp_ = -1;
  bool droppedHere_ = false;
  std::function<void(const wxPoint&)> contextMenu_;
};

}  // namespace tellmar::htmledit
