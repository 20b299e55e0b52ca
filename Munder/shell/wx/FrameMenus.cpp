// The main frame's menus, standard toolbar and keys built from the command tables.
#include "shell/wx/FrameMenus.h"

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace shell {

// Turns the command tables into wxWidgets menus, toolbar buttons and key lookups, so a menu item,
// a button and a key can all lead to the same command id. Menus are built by recursion over nested
// popups. Toolbar buttons take a theme picture where there is one; the rest are queued, painted
// together in one strip and put back by index. Key events are reduced to modifiers and a key code
// before the accelerator table is searched. A returned menu or menu bar belongs to the caller
// until it is handed to a bar, toolbar or frame.
wxMenu* BuildMenu(const MenuEntry& popup) {
  auto* menu = new wxMenu;
  for (const MenuEntry& entry : popup.items) {
    switch (entry.kind) {
      case MenuEntry::Kind::Separator: menu->AppendSeparator(); break;
      case MenuEntry::Kind::Popup: menu->AppendSubMenu(BuildMenu(entry), wxString::FromUTF8(entry.text)); break;
      case MenuEntry::Kind::Command:
        menu->Append(WxIdOf(entry.id), wxString::FromUTF8(entry.text), wxEmptyString,
                     entry.checkable ? wxITEM_CHECK : wxITEM_NORMAL);
        break;
    }
  }
  return menu;
}

// Top-level entries are taken as popups whatever their kind. The bar owns the popups appended to
// it, so deleting an unattached bar frees them too.
wxMenuBar* BuildMenuBar(const std::vector<MenuEntry>& entries) {
  auto* bar = new wxMenuBar;
  for (const MenuEntry& entry : entries) bar->Append(BuildMenu(entry), wxString::FromUTF8(entry.text));
  return bar;
}

namespace {

// How a 16x16 picture is drawn on a transparent ground; empty when there is none.
using PicturePainter = std::function<void(wxGraphicsContext&)>;

// The pictures side by side in one strip, drawn through one graphics context
// (making a context costs far more than drawing a picture), then cut apart.
std::vector<wxBitmap> DrawPictures(const std::vector<PicturePainter>& painters) {
  std::vector<wxBitmap> pictures;
  if (painters.empty()) return pictures;
  // Three painters give a strip of 48 by 16 pixels, with cell i starting at x = 16 * i.
  const int width = 16 * static_cast<int>(painters.size());
  wxImage image(width, 16);
  image.InitAlpha();
  // InitAlpha makes an image without a mask opaque, so the alpha is cleared by hand; otherwise the
  // pictures would stand on black squares.
  std::fill_n(image.GetAlpha(), width * 16, 0);
  wxBitmap strip(image, 32);
  {
    // The inner scope ends the context first and the DC second, so the drawing is finished and the
    // bitmap released before the strip is cut.
    wxMemoryDC dc(strip);
    std::unique_ptr<wxGraphicsContext> context(wxGraphicsContext::Create(dc));
    // Without a context the strip stays transparent, yet one picture per painter is still returned
    // and the caller's indexes hold.
    if (context) {
      context->SetAntialiasMode(wxANTIALIAS_DEFAULT);
      for (std::size_t i = 0; i < painters.size(); ++i) {
        // Saving and restoring the state keeps the shifts from adding up: painter 2 draws from x =
        // 32, not from 16 + 32. The clip stops a stroke at the edge from spilling into the next
        // picture.
        context->PushState();
        context->Translate(16.0 * static_cast<double>(i), 0);
        context->Clip(0, 0, 16, 16);
        painters[i](*context);
        context->PopState();
      }
    }
  }
  for (std::size_t i = 0; i < painters.size(); ++i) {
    pictures.push_back(strip.GetSubBitmap(wxRect(16 * static_cast<int>(i), 0, 16, 16)));
  }
  return pictures;
}

const wxColour kInk(60, 60, 70);
const wxColour kBlue(52, 101, 164);
const wxColour kPaper(250, 250, 245);

// Coordinates are relative to the button's own 16x16 cell. An id without a drawing gives an empty
// function, which the caller tests before trying the next source.
PicturePainter DrawnPicture(UINT id) {
  switch (id) {
    case ID_SAVE_ALL:  // two disks
      return [](wxGraphicsContext& gc) {
        gc.SetPen(wxPen(kInk));
        // The disk at (1, 5) comes first, then the one at (5, 1), which overlaps it and so looks
        // nearer.
        for (int d : {0, 4}) {
          gc.SetBrush(wxBrush(kBlue));
          gc.DrawRectangle(1 + d, 5 - d, 10, 10);
          gc.SetBrush(wxBrush(kPaper));
          gc.DrawRectangle(3 + d, 5 - d, 6, 3);
        }
      };
    case ID_VIEW_SOURCE:  // mark-up brackets
      return [](wxGraphicsContext& gc) {
        gc.SetPen(wxPen(kBlue, 2));
        gc.StrokeLine(6, 3, 2, 8);
        gc.StrokeLine(2, 8, 6, 13);
        gc.StrokeLine(10, 3, 14, 8);
        gc.StrokeLine(14, 8, 10, 13);
      };
    case ID_VIEW_PROJECT_EXPLORER:  // a folder tree
      return [](wxGraphicsContext& gc) {
        gc.SetPen(wxPen(kInk));
        gc.StrokeLine(3, 4, 3, 13);
        gc.StrokeLine(3, 8, 7, 8);
        gc.StrokeLine(3, 13, 7, 13);
        gc.SetBrush(wxBrush(wxColour(232, 190, 80)));
        gc.DrawRectangle(1, 1, 6, 4);
        gc.DrawRectangle(8, 6, 6, 4);
        gc.DrawRectangle(8, 11, 6, 4);
      };
    case ID_VIEW_TOOLS_EXPLORER:  // a box of tools
      return [](wxGraphicsContext& gc) {
        gc.SetPen(wxPen(kInk));
        gc.SetBrush(wxBrush(wxColour(200, 80, 60)));
        gc.DrawRectangle(1, 6, 14, 8);
        // The handle is only an outline; without the change of brush it would be filled like the
        // box.
        gc.SetBrush(*wxTRANSPARENT_BRUSH);
        gc.DrawRectangle(5, 3, 6, 3);
        gc.StrokeLine(1, 9, 15, 9);
      };
    case ID_VIEW_PROPERTIES_EXPLORER:  // a grid of names and values
      return [](wxGraphicsContext& gc) {
        gc.SetPen(wxPen(kInk));
        gc.SetBrush(wxBrush(kPaper));
        gc.DrawRectangle(1, 2, 14, 12);
        // Lines at 6 and 10 cut the height from 2 to 14 into three rows of 4.
        for (int y : {6, 10}) gc.StrokeLine(1, y, 15, y);
        gc.StrokeLine(6, 2, 6, 14);
      };
    case ID_VIEW_SIMULATORS:  // a phone
      return [](wxGraphicsContext& gc) {
        gc.SetPen(wxPen(kInk));
        gc.SetBrush(wxBrush(wxColour(90, 90, 100)));
        gc.DrawRoundedRectangle(4, 0.5, 8, 15, 2);
        gc.SetBrush(wxBrush(wxColour(180, 220, 170)));
        gc.DrawRectangle(5.5, 2.5, 5, 5);
      };
    case ID_PUBLISH:  // an arrow up to the server
      return [](wxGraphicsContext& gc) {
        gc.SetPen(wxPen(kInk));
        gc.SetBrush(wxBrush(kBlue));
        gc.DrawRectangle(2, 12, 12, 3);
        wxGraphicsPath arrow = gc.CreatePath();
        // The outline runs from the tip at (8, 1) down the right side and back up the left;
        // closing it draws the last slanted edge.
        arrow.MoveToPoint(8, 1);
        arrow.AddLineToPoint(13, 6);
        arrow.AddLineToPoint(10, 6);
        arrow.AddLineToPoint(10, 10);
        arrow.AddLineToPoint(6, 10);
        arrow.AddLineToPoint(6, 6);
        arrow.AddLineToPoint(3, 6);
        arrow.CloseSubpath();
        gc.SetBrush(wxBrush(wxColour(80, 160, 80)));
        gc.DrawPath(arrow);
      };
    default: return {};
  }
}

wxArtID ThemePicture(UINT id) {
  switch (id) {
    case ID_FILE_NEW: return wxART_NEW;
    case ID_OPEN_PROJECT: return wxART_FILE_OPEN;
    case ID_FILE_SAVE: return wxART_FILE_SAVE;
    case ID_FILE_PRINT: return wxART_PRINT;
    case ID_EDIT_CUT: return wxART_CUT;
    case ID_EDIT_COPY: return wxART_COPY;
    case ID_EDIT_PASTE: return wxART_PASTE;
    case ID_EDIT_UNDO: return wxART_UNDO;
    case ID_EDIT_REDO: return wxART_REDO;
    case ID_HELP_TELLMAR: return wxART_HELP;
    default: return wxArtID();
  }
}

}  // namespace

namespace {

// The desktop theme's icon names of the formatting commands.
const char* FormattingIconName(UINT id) {
  // wxArtID is a string, so these names can go to the art provider like the built-in ids. Where it
  // knows no such icon, the bitmap is invalid and the drawn picture steps in.
  switch (id) {
    case ID_FORMAT_BOLD: return "format-text-bold";
    case ID_FORMAT_ITALIC: return "format-text-italic";
    case ID_FORMAT_UNDERLINE: return "format-text-underline";
    case ID_ALIGN_LEFT: return "format-justify-left";
    case ID_ALIGN_CENTER: return "format-justify-center";
    case ID_ALIGN_RIGHT: return "format-justify-right";
    case ID_INDENT_LESS: return "format-indent-less";
    case ID_INDENT_MORE: return "format-indent-more";
    default: return nullptr;
  }
}

// A formatting command the theme has no picture for: its letters, or lines for a list.
PicturePainter DrawnFormattingPicture(UINT id) {
  const char* letters = id == ID_FORMAT_BOLD        ? "B"
                        : id == ID_FORMAT_ITALIC    ? "I"
                        : id == ID_FORMAT_UNDERLINE ? "U"
                        : id == ID_FORMAT_COLOR     ? "A"
                                                    : nullptr;
  // Both tests rely on the ids being numbered in sequence; renumbering them, or putting another
  // command between, changes which buttons get lines.
  const bool lines =
      (id >= ID_ALIGN_LEFT && id <= ID_ALIGN_RIGHT) || (id >= ID_FORMAT_NUMBERING && id <= ID_INDENT_MORE);
  if (letters == nullptr && !lines) return {};
  // Capturing the pointer is enough, as it refers to a string literal that outlives the painter.
  return [id, letters](wxGraphicsContext& gc) {
    if (letters != nullptr) {
      wxFont font(wxFontInfo(9)
                      .Bold(id != ID_FORMAT_ITALIC)
                      .Italic(id == ID_FORMAT_ITALIC)
                      .Underlined(id == ID_FORMAT_UNDERLINE));
      gc.SetFont(font, kInk);
      double w = 0, h = 0;
      gc.GetTextExtent(letters, &w, &h);
      // Letters are centred by their measured size: a width of 8 starts at x = 4. The colour
      // letter sits at the top instead, leaving room for the bar at y = 12.
      gc.DrawText(letters, (16 - w) / 2, id == ID_FORMAT_COLOR ? 0 : (16 - h) / 2);
      if (id == ID_FORMAT_COLOR) {
        gc.SetPen(*wxTRANSPARENT_PEN);
        gc.SetBrush(wxBrush(wxColour(200, 40, 40)));
        gc.DrawRectangle(2, 12, 12, 3);
      }
      return;
    }
    // Lines of text, indented or aligned as the command would leave them.
    gc.SetPen(wxPen(kInk));
    for (int row = 0; row < 4; ++row) {
      // The rows fall at 3.5, 6.5, 9.5 and 12.5.
      const double y = 3.5 + row * 3;
      double from = 1, to = 15;
      if (id == ID_ALIGN_CENTER) from = 3, to = 13;
      // Only rows 1 and 3 are shortened, so the full rows between them show which edge is
      // straight.
      if (id == ID_ALIGN_RIGHT && row % 2) from = 6;
      if (id == ID_ALIGN_LEFT && row % 2) to = 10;
      // The middle two rows start at 7 and the outer two at 1, which sets off an indented
      // paragraph.
      if (id == ID_INDENT_MORE || id == ID_INDENT_LESS) from = row == 0 || row == 3 ? 1 : 7;
      if (id == ID_FORMAT_NUMBERING || id == ID_FORMAT_LIST_BULLETS) {
        from = 6;
        gc.SetBrush(wxBrush(kBlue));
        gc.DrawRectangle(1, y - 1, 2, 2);
      }
      gc.StrokeLine(from, y, to, y);
    }
  };
}

}  // namespace

// Buttons before `first` are skipped, but indexes still count from the start of `buttons`, so
// `pictures` covers the whole list. Realize is left to the caller, who may have more to add.
void AddToolbarButtons(wxToolBar& toolbar, const std::vector<ToolbarButton>& buttons, std::size_t first) {
  toolbar.SetToolBitmapSize(wxSize(16, 16));
  // The theme's pictures first; the ones it lacks are drawn together afterwards.
  std::vector<wxBitmap> pictures(buttons.size());
  std::vector<PicturePainter> painters;
  std::vector<std::size_t> drawnAt;
  for (std::size_t i = first; i < buttons.size(); ++i) {
    const UINT id = buttons[i].id;
    if (id == 0) continue;
    wxArtID art = ThemePicture(id);
    // A formatting name replaces the stock art id.
    if (const char* name = FormattingIconName(id)) art = name;
    if (!art.empty()) pictures[i] = wxArtProvider::GetBitmap(art, wxART_TOOLBAR, wxSize(16, 16));
    if (pictures[i].IsOk()) continue;
    PicturePainter painter = DrawnPicture(id);
    if (!painter) painter = DrawnFormattingPicture(id);
    // The last resort is a picture known to exist, so no empty function is queued; calling one
    // would throw.
    if (!painter) painter = DrawnPicture(ID_VIEW_PROPERTIES_EXPLORER);
    painters.push_back(std::move(painter));
    // Remembers which button painter k serves: if buttons 2 and 5 lack pictures, `drawnAt` is {2,
    // 5} and drawn picture 1 goes to button 5.
    drawnAt.push_back(i);
  }
  std::vector<wxBitmap> drawn = DrawPictures(painters);
  for (std::size_t k = 0; k < drawn.size(); ++k) pictures[drawnAt[k]] = std::move(drawn[k]);
  for (std::size_t i = first; i < buttons.size(); ++i) {
    const ToolbarButton& button = buttons[i];
    if (button.id == 0) {
      toolbar.AddSeparator();
      continue;
    }
    // A button marked both drop-down and toggle becomes a drop-down.
    toolbar.AddTool(WxIdOf(button.id), button.tip, pictures[i], button.tip,
                    button.dropDown ? wxITEM_DROPDOWN
                    : button.toggle ? wxITEM_CHECK
                                    : wxITEM_NORMAL);
  }
}

void FillStandardToolbar(wxToolBar& toolbar) {
  AddToolbarButtons(toolbar, StandardToolbar());
  // wxWidgets needs Realize after tools are added, or they may not appear.
  toolbar.Realize();
}

// Returns 0 for a key that can't be an accelerator, which the frame's key handler takes as leave
// to pass the key on.
UINT AcceleratorOf(const wxKeyEvent& event) {
  int modifiers = Accelerator::kNone;
  if (event.ShiftDown()) modifiers |= Accelerator::kShift;
  // RawControlDown means the physical Control key on macOS too, where ControlDown would report
  // Command.
  if (event.RawControlDown()) modifiers |= Accelerator::kCtrl;
  if (event.AltDown()) modifiers |= Accelerator::kAlt;
  int key = event.GetKeyCode();
  switch (key) {
    case WXK_BACK: key = Accelerator::kBack; break;
    case WXK_INSERT:
    case WXK_NUMPAD_INSERT: key = Accelerator::kInsert; break;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE: key = Accelerator::kDelete; break;
    case WXK_F1: key = Accelerator::kF1; break;
    case WXK_F2: key = Accelerator::kF2; break;
    case WXK_F3: key = Accelerator::kF3; break;
    case WXK_F6: key = Accelerator::kF6; break;
    default:
      // Letters are folded to upper case, so 's' (115) becomes 'S' (83) and Shift counts only
      // through the modifiers.
      if (key >= 'a' && key <= 'z') key += 'A' - 'a';
      // Digits, punctuation and function keys not listed above end here without a table search, so
      // a new accelerator on such a key needs a case of its own.
      if (key < 'A' || key > 'Z') return 0;
      break;
  }
  return FindAccelerator(modifiers, key);
}

}  // namespace shell
