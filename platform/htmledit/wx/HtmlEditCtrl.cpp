// The wxWidgets window that hosts an HTML editing component.
#include "htmledit/wx/HtmlEditCtrl.h"

#include <cairo.h>
#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <cmath>

#include "ClipboardData.h"
#include "EditDropTarget.h"
#include "KeyMap.h"
#include "PagePrintout.h"

namespace tellmar::htmledit {

namespace {

constexpr int kLineStep = 16;  // pixels a scroll-bar arrow or wheel notch moves

// Paints into an image when the device context has no Cairo context of its own.
void PaintViaImage(HtmlLayout& view, wxDC& dc, const wxRect& box, const PaintOptions& options) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, box.width, box.height);
  cairo_t* cr = cairo_create(surface);
  cairo_translate(cr, -box.x, -box.y);
  view.Paint(cr, {box.x, box.y, box.width, box.height}, options);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  wxImage image(box.width, box.height);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < box.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + y * stride);
    for (int x = 0; x < box.width; ++x) {
      image.SetRGB(x, y, (row[x] >> 16) & 0xFF, (row[x] >> 8) & 0xFF, row[x] & 0xFF);
    }
  }
  cairo_surface_destroy(surface);
  dc.DrawBitmap(wxBitmap(image), box.x, box.y);
}

}  // namespace

HtmlEditCtrl::HtmlEditCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxWANTS_CHARS | wxVSCROLL | wxHSCROLL | wxFULL_REPAINT_ON_RESIZE),
      text_(MakePangoTextBackend()),
      editor_(*this),
      view_(editor_, *text_),
      blink_([this](bool shown) { Blink(shown); }),
      caret_([this](cairo_t* cr) {
        if (caretPlace_) PaintCaret(cr, *caretPlace_);
      }) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  editor_.GetDocument().AddObserver(this);
  editor_.AddEventSink(this);
  SetDropTarget(new EditDropTarget(*this));
  const wxSize client = GetClientSize();
  view_.SetViewportSize(client.x, client.y);
  Hooks(true);
}

// Binds (or, as the window goes, unbinds) the handlers, so that nothing
// reaches this object while wxWidgets takes the window down.
void HtmlEditCtrl::Hooks(bool on) {
  auto hook = [this, on](const auto& type, auto method) {
    if (on) {
      Bind(type, method, this);
    } else {
      Unbind(type, method, this);
    }
  };
  hook(wxEVT_PAINT, &HtmlEditCtrl::OnPaint);
  hook(wxEVT_SIZE, &HtmlEditCtrl::OnSize);
  for (auto type :
       {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
        wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE}) {
    hook(type, &HtmlEditCtrl::OnScroll);
  }
  hook(wxEVT_MOUSEWHEEL, &HtmlEditCtrl::OnWheel);
  hook(wxEVT_KEY_DOWN, &HtmlEditCtrl::OnKeyDown);
  hook(wxEVT_KEY_UP, &HtmlEditCtrl::OnKeyUp);
  hook(wxEVT_CHAR, &HtmlEditCtrl::OnChar);
  for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
                    wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MOTION, wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW}) {
    hook(type, &HtmlEditCtrl::OnMouse);
  }
  hook(wxEVT_MOUSE_CAPTURE_LOST, &HtmlEditCtrl::OnCaptureLost);
  hook(wxEVT_CONTEXT_MENU, &HtmlEditCtrl::OnContextMenu);
  hook(wxEVT_SET_FOCUS, &HtmlEditCtrl::OnFocus);
  hook(wxEVT_KILL_FOCUS, &HtmlEditCtrl::OnFocus);
}

HtmlEditCtrl::~HtmlEditCtrl() {
  Hooks(false);
  blink_.Stop();
  if (HasCapture()) ReleaseMouse();
  SetDropTarget(nullptr);
  editor_.RemoveEventSink(this);
  editor_.GetDocument().RemoveObserver(this);
}

// --- The editor's host ---------------------------------------------------------------

void HtmlEditCtrl::PostTask(std::function<void()> task) { CallAfter(std::move(task)); }
std::optional<std::string> HtmlEditCtrl::GetClipboardText() { return ReadClipboardText(); }
std::optional<std::string> HtmlEditCtrl::GetClipboardHtml() { return ReadClipboardHtml(); }
std::vector<std::string> HtmlEditCtrl::GetClipboardFiles() { return ReadClipboardFiles(); }

void HtmlEditCtrl::SetClipboard(const std::string& text, const std::string& html) { WriteClipboard(text, html); }

void HtmlEditCtrl::RequestFocus() { SetFocus(); }
void HtmlEditCtrl::ScrollCaretIntoView() { ShowCaret(); }
bool HtmlEditCtrl::Print() {
  wxPrinter printer;
  const std::unique_ptr<wxPrintout> printout = MakePrintout();
  return printer.Print(this, printout.get(), true);
}

std::unique_ptr<wxPrintout> HtmlEditCtrl::MakePrintout() { return std::make_unique<PagePrintout>(view_); }

void HtmlEditCtrl::OnDocumentChanged(const DocumentChange&) { Changed(); }

void HtmlEditCtrl::OnDocumentEvent(std::int32_t dispid, EventObject&) {
  if (dispid == dispid::kSelectionChange) {
    caretOn_ = true;
    Changed();
  }
}

// --- Painting and scrolling ----------------------------------------------------------

void HtmlEditCtrl::Changed() {
  if (refreshPending_) return;
  refreshPending_ = true;
  CallAfter([this] {
    refreshPending_ = false;
    SyncScrollBars();
    RefreshChanged();
  });
}

void HtmlEditCtrl::RefreshChanged() {
  // A key changes a line or a block: only the blocks laid out again and the
  // caret's old and new strips are painted, not the whole window (each
  // painted pixel is drawn, and sent to the display, again).
  const std::optional<ClientRect> area = view_.TakeChangedArea();
  if (!area || dropCp_ >= 0 || dropShown_) {
    Refresh();
    return;
  }
  wxRegion dirty;
  if (area->width > 0 && area->height > 0) dirty.Union(wxRect(area->left, area->top, area->width, area->height));
  if (caret_.Shown()) dirty.Union(*caret_.Shown());
  if (const std::optional<CaretBox> place = view_.CaretPlace()) {
    const ClientRect pixels = place->Pixels();
    dirty.Union(wxRect(pixels.left - 1, pixels.top, pixels.width + 2, pixels.height));
  }
  for (wxRegionIterator it(dirty); it; ++it) {
    const wxRect rect = it.GetRect();
    Refresh(false, &rect);
  }
}

void HtmlEditCtrl::Refresh(bool eraseBackground, const wxRect* rect) {
  paintCache_.Forget(rect);
  wxWindow::Refresh(eraseBackground, rect);
}

void HtmlEditCtrl::OnPaint(wxPaintEvent&) {
  PaintShown();
  // Blocks first laid out for this paint replace their guessed heights: the
  // scroll bars follow once it is over.
  if (view_.ContentHeight() != scrollBars_[2] || view_.ContentWidth() != scrollBars_[5]) {
    CallAfter([this] { SyncScrollBars(); });
  }
}

void HtmlEditCtrl::PaintShown() {
  wxRect box = GetUpdateRegion().GetBox();
  if (box.IsEmpty()) box = wxRect(GetClientSize());
  const PaintOptions options{caretOn_ && HasFocus() && blink_.IsRunning(), HasFocus()};
#ifdef __WXGTK3__
  // The toolkit's own context, double-buffered already: a device context
  // round it would set up its pens and fonts at every blink of the caret.
  // What this window did not ask to repaint is as it last drew it. The
  // pixels kept reach under the scroll bars, which fade in over the page.
  // The caret is drawn over the kept pixels, which go without it: a blink
  // puts them back.
  if (auto* cr = static_cast<cairo_t*>(GTKPaintContext())) {
    if (paintCache_.Paint(cr, GetSize(), GetUpdateRegion(), [&] { PaintOn(cr, box, {false, options.focused}); })) {
      caretPlace_ = view_.CaretPlace();
    }
    caret_.Painted(cr, CaretStrip());
    return;
  }
#endif
  wxAutoBufferedPaintDC dc(this);
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  if (auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr) {
    PaintOn(cr, box, options);
  } else {
    PaintViaImage(view_, dc, box, options);
  }
}

void HtmlEditCtrl::PaintOn(void* cairo, const wxRect& box, const PaintOptions& options) {
  auto* cr = static_cast<cairo_t*>(cairo);
  view_.Paint(cr, {box.x, box.y, box.width, box.height}, options);
  PaintDropCaret(cr);
}

void HtmlEditCtrl::PaintDropCaret(void* cairo) {
  dropShown_ = dropCp_ >= 0;
  if (dropCp_ < 0) return;
  const auto rect = view_.PositionRect(dropCp_);
  if (!rect) return;
  auto* cr = static_cast<cairo_t*>(cairo);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_rectangle(cr, rect->left - 1, rect->top, 2, rect->height);
  cairo_fill(cr);
}

void HtmlEditCtrl::OnSize(wxSizeEvent& event) {
  const wxSize client = GetClientSize();
  view_.SetViewportSize(client.x, client.y);
  SyncScrollBars();
  Refresh();
  event.Skip();
}

void HtmlEditCtrl::SyncScrollBars() {
  const std::array<int, 6> bars{view_.ScrollY(), view_.ViewportHeight(), view_.ContentHeight(),
                                view_.ScrollX(), view_.ViewportWidth(),  view_.ContentWidth()};
  if (bars == scrollBars_) return;
  scrollBars_ = bars;
  SetScrollbar(wxVERTICAL, bars[0], bars[1], bars[2]);
  SetScrollbar(wxHORIZONTAL, bars[3], bars[4], bars[5]);
}

void HtmlEditCtrl::ScrollTo(int x, int y) {
  view_.SetScrollPosition(x, y);
  SyncScrollBars();
  Refresh();
}

void HtmlEditCtrl::OnScroll(wxScrollWinEvent& event) {
  const bool vertical = event.GetOrientation() == wxVERTICAL;
  const int current = vertical ? view_.ScrollY() : view_.ScrollX();
  const int page = std::max(kLineStep, (vertical ? view_.ViewportHeight() : view_.ViewportWidth()) - kLineStep);
  const wxEventType type = event.GetEventType();
  int pos = current;
  if (type == wxEVT_SCROLLWIN_TOP) {
    pos = 0;
  } else if (type == wxEVT_SCROLLWIN_BOTTOM) {
    pos = vertical ? view_.ContentHeight() : view_.ContentWidth();
  } else if (type == wxEVT_SCROLLWIN_LINEUP) {
    pos -= kLineStep;
  } else if (type == wxEVT_SCROLLWIN_LINEDOWN) {
    pos += kLineStep;
  } else if (type == wxEVT_SCROLLWIN_PAGEUP) {
    pos -= page;
  } else if (type == wxEVT_SCROLLWIN_PAGEDOWN) {
    pos += page;
  } else {
    pos = event.GetPosition();
  }
  // The user moved the bar itself: it is set again whatever the view makes of it.
  scrollBars_.fill(-1);
  ScrollTo(vertical ? view_.ScrollX() : pos, vertical ? pos : view_.ScrollY());
}

void HtmlEditCtrl::OnWheel(wxMouseEvent& event) {
  const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
  const int steps = event.GetWheelRotation() * event.GetLinesPerAction() / delta;
  if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) {
    ScrollTo(view_.ScrollX() + steps * kLineStep, view_.ScrollY());
  } else {
    ScrollTo(view_.ScrollX(), view_.ScrollY() - steps * kLineStep);
  }
}

void HtmlEditCtrl::ShowCaret() {
  if (view_.ScrollCaretIntoView()) {
    SyncScrollBars();
    Refresh();
    return;
  }
  Changed();
}

// --- Keys -----------------------------------------------------------------------------

void HtmlEditCtrl::RestartBlink() {
  caretOn_ = true;
  if (HasFocus()) blink_.Start();
}

void HtmlEditCtrl::OnKeyDown(wxKeyEvent& event) {
  RestartBlink();
  if (IsMenuKey(event)) {
    event.Skip();  // the menu bar's
    return;
  }
  const int code = KeyCodeOf(event.GetKeyCode());
  if (code != 0 && editor_.KeyDown(code, ModifiersOf(event))) {
    ShowCaret();
    return;
  }
  event.Skip();  // it comes back as a character
}

void HtmlEditCtrl::OnKeyUp(wxKeyEvent& event) {
  const int code = KeyCodeOf(event.GetKeyCode());
  if (code != 0) editor_.KeyUp(code, ModifiersOf(event));
  event.Skip();
}

void HtmlEditCtrl::OnChar(wxKeyEvent& event) {
  // A key with Alt held types nothing: Alt+letter belongs to the menu bar.
  if (event.AltDown()) {
    event.Skip();
    return;
  }
  char32_t c = event.GetUnicodeKey();
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) c = U'\r';
  if (c != WXK_NONE && editor_.KeyPress(c, ModifiersOf(event))) {
    ShowCaret();
    return;
  }
  event.Skip();
}

// --- Mouse -----------------------------------------------------------------------------

MouseInput HtmlEditCtrl::InputAt(const wxPoint& client, int button, const wxMouseState& state) const {
  MouseInput input;
  input.button = button;
  input.clientX = client.x;
  input.clientY = client.y;
  const wxPoint screen = ClientToScreen(client);
  input.screenX = screen.x;
  input.screenY = screen.y;
  input.modifiers = ModifiersOf(state);
  return input;
}

void HtmlEditCtrl::OnMouse(wxMouseEvent& event) {
  const wxPoint at = event.GetPosition();
  const int button = event.LeftIsDown() || event.LeftUp() || event.LeftDClick() ? buttons::kLeft
                     : event.RightIsDown() || event.RightUp()                   ? buttons::kRight
                     : event.MiddleIsDown() || event.MiddleUp()                 ? buttons::kMiddle
                                                                                : 0;
  const MouseInput input = InputAt(at, button, event);
  if (event.ButtonDown()) {
    SetFocus();
    RestartBlink();
    Selection& sel = editor_.GetSelection();
    const long cp = view_.PositionAtPoint(at.x, at.y);
    const bool onSelection =
        (sel.GetType() == SelectionType::Text && cp >= sel.Start() && cp < sel.End()) ||
        (sel.GetType() == SelectionType::Control && view_.ElementAtPoint(at.x, at.y) == sel.ControlElement());
    if (event.LeftDown() && !event.ShiftDown() && onSelection) {
      pressPending_ = true;  // a drag, or a click that collapses the selection on release
      pressAt_ = at;
    } else {
      editor_.MouseDown(input);
      selecting_ = event.LeftDown();
    }
    if (event.LeftDown() && !HasCapture()) CaptureMouse();
    Changed();
    // GTK makes its context-menu event from a right press the window leaves
    // unhandled; taking the press here would leave the page without its menu.
    if (event.RightDown()) event.Skip();
    return;
  }
  if (event.Dragging() && event.LeftIsDown()) {
    if (pressPending_) {
      const int threshold = std::max(3, wxSystemSettings::GetMetric(wxSYS_DRAG_X, this));
      if (std::abs(at.x - pressAt_.x) > threshold || std::abs(at.y - pressAt_.y) > threshold) {
        pressPending_ = false;
        if (HasCapture()) ReleaseMouse();
        StartDrag(pressAt_);
      }
      return;
    }
    if (selecting_) {  // selecting past the edge scrolls
      const wxSize client = GetClientSize();
      const int dy = at.y < 0 ? at.y : at.y > client.y ? at.y - client.y : 0;
      const int dx = at.x < 0 ? at.x : at.x > client.x ? at.x - client.x : 0;
      if (dx != 0 || dy != 0) ScrollTo(view_.ScrollX() + dx, view_.ScrollY() + dy);
    }
    editor_.MouseMove(input);
    Changed();
    return;
  }
  if (event.ButtonUp()) {
    if (HasCapture()) ReleaseMouse();
    if (pressPending_) {
      pressPending_ = false;
      editor_.MouseDown(InputAt(at, buttons::kLeft, event));
    }
    selecting_ = false;
    editor_.MouseUp(input);
    if (event.LeftUp()) editor_.Click(input);
    Changed();
    return;
  }
  if (event.ButtonDClick()) {
    editor_.DblClick(input);
    Changed();
    return;
  }
  if (event.Moving()) editor_.MouseMove(input);
  if (event.Entering()) editor_.MouseOver(input);
  if (event.Leaving()) editor_.MouseOut(input);
  event.Skip();
}

void HtmlEditCtrl::OnCaptureLost(wxMouseCaptureLostEvent&) {
  selecting_ = false;
  pressPending_ = false;
}

void HtmlEditCtrl::StartDrag(const wxPoint& at) {
  DataTransfer data;
  const MouseInput input = InputAt(at, buttons::kLeft, wxGetMouseState());
  if (!editor_.DragStart(data, input)) return;
  auto* target = static_cast<EditDropTarget*>(GetDropTarget());
  target->SetOwnDrag(&data);
  droppedHere_ = false;
  std::unique_ptr<wxDataObject> carried(
      MakeTransferObject(data.GetData("Text").value_or(""), data.GetData("Html").value_or("")));
  wxDropSource source(*carried, this);
  const wxDragResult result = source.DoDragDrop(wxDrag_AllowMove);
  target->SetOwnDrag(nullptr);
  data.dropEffect = result == wxDragMove ? "move" : result == wxDragCopy ? "copy" : "none";
  editor_.DragEnd(data, InputAt(ScreenToClient(wxGetMousePosition()), buttons::kLeft, wxGetMouseState()));
  // Moved to another program: the text leaves here (a move within this window was done by the drop).
  if (result == wxDragMove && !droppedHere_) (void)editor_.ExecCommand("Delete");
  Changed();
}

// --- Context menu and focus ---------------------------------------------------------------

void HtmlEditCtrl::OnContextMenu(wxContextMenuEvent& event) {
  wxPoint at = event.GetPosition();
  if (at == wxDefaultPosition) {  // from the keyboard: at the caret
    const auto caret = view_.CaretRect();
    at = caret ? wxPoint(caret->left, caret->top + caret->height) : wxPoint(0, 0);
  } else {
    at = ScreenToClient(at);
  }
  if (!editor_.ContextMenu(InputAt(at, buttons::kRight, wxGetMouseState()))) return;
  if (contextMenu_) {
    contextMenu_(at);
    return;
  }
  wxMenu menu;
  static constexpr std::pair<int, const char*> kItems[] = {
      {wxID_CUT, "Cut"}, {wxID_COPY, "Copy"}, {wxID_PASTE, "Paste"}, {wxID_SELECTALL, "SelectAll"}};
  menu.Append(wxID_CUT, "Cu&t");
  menu.Append(wxID_COPY, "&Copy");
  menu.Append(wxID_PASTE, "&Paste");
  menu.AppendSeparator();
  menu.Append(wxID_SELECTALL, "Select &All");
  for (const auto& [id, command] : kItems) menu.Enable(id, editor_.QueryCommandStatus(command).enabled);
  const int chosen = GetPopupMenuSelectionFromUser(menu, at);
  for (const auto& [id, command] : kItems) {
    if (id == chosen) (void)editor_.ExecCommand(command);
  }
  Changed();
}

void HtmlEditCtrl::OnFocus(wxFocusEvent& event) {
  if (event.GetEventType() == wxEVT_SET_FOCUS) {
    editor_.Activated();
    RestartBlink();
  } else {
    blink_.Stop();
    caretOn_ = false;
  }
  Refresh();
  event.Skip();
}

void HtmlEditCtrl::Blink(bool shown) {
  caretOn_ = shown;
  caret_.Show(*this, paintCache_, CaretStrip());
}

// The caret's pixels while it shows.
std::optional<wxRect> HtmlEditCtrl::CaretStrip() {
  if (!caretOn_ || !caretPlace_ || !HasFocus() || !blink_.IsRunning()) return std::nullopt;
  const ClientRect pixels = caretPlace_->Pixels();
  return wxRect(pixels.left, pixels.top, pixels.width, pixels.height);
}

}  // namespace tellmar::htmledit
