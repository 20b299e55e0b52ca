// The toolbars' pictures: every button has one, and the pictures drawn for commands the theme has none for are each their own.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/toolbar.h>

#include <string>
#include <vector>

#include "WxTestSupport.h"
#include "shell/FormatBarState.h"
#include "shell/wx/FrameMenus.h"

namespace {

using namespace shell;

// The picture's pixels and alpha as one string, to compare pictures by.
std::string PixelsOf(const wxBitmap& bitmap) {
  wxImage image = bitmap.ConvertToImage();
  // The length is passed explicitly because a zero byte is ordinary pixel data and would otherwise
  // end the string. wxImage keeps three colour bytes per pixel and alpha apart, so a 16 by 16
  // picture gives 768 bytes, or 1024 with alpha.
  std::string pixels(reinterpret_cast<const char*>(image.GetData()),
                     static_cast<std::size_t>(image.GetWidth() * image.GetHeight() * 3));
  if (image.HasAlpha()) {
    pixels.append(reinterpret_cast<const char*>(image.GetAlpha()),
                  static_cast<std::size_t>(image.GetWidth() * image.GetHeight()));
  }
  return pixels;
}

// Tells a visible picture from one that is valid but blank: one pixel with alpha of 129 or more is
// enough.
bool HasOpaquePixel(const wxBitmap& bitmap) {
  const wxImage image = bitmap.ConvertToImage();
  // Without an alpha channel nothing is transparent, and GetAlpha must not be called.
  if (!image.HasAlpha()) return true;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      if (image.GetAlpha(x, y) > 128) return true;
    }
  }
  return false;
}

TEST(ToolbarPictures, EveryButtonHasAPictureAndTheDrawnOnesAreEachTheirOwn) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Toolbars", wxPoint(0, 0), wxSize(900, 200));
  auto* standard = new wxToolBar(frame, wxID_ANY);
  FillStandardToolbar(*standard);
  auto* formatting = new wxToolBar(frame, wxID_ANY, wxPoint(0, 60));
  AddToolbarButtons(*formatting, FormattingToolbar(), 2);
  formatting->Realize();

  std::vector<std::string> drawn;
  // Commands the desktop theme has no picture for: drawn by the program.
  const std::vector<UINT> ownPictures = {
      ID_SAVE_ALL,        ID_VIEW_SOURCE, ID_VIEW_PROJECT_EXPLORER,   ID_VIEW_TOOLS_EXPLORER,
      ID_VIEW_SIMULATORS, ID_PUBLISH,     ID_VIEW_PROPERTIES_EXPLORER};
  for (wxToolBar* toolbar : {standard, formatting}) {
    for (size_t i = 0; i < toolbar->GetToolsCount(); ++i) {
      const wxToolBarToolBase* tool = toolbar->GetToolByPos(static_cast<int>(i));
      if (tool->IsSeparator() || tool->IsControl()) continue;
      const wxBitmap picture = tool->GetNormalBitmap();
      // Stops the test here, since an invalid bitmap has no pixels to read below.
      ASSERT_TRUE(picture.IsOk()) << tool->GetId();
      EXPECT_EQ(picture.GetSize(), wxSize(16, 16)) << tool->GetId();
      EXPECT_TRUE(HasOpaquePixel(picture)) << tool->GetId();
      for (UINT id : ownPictures) {
        // A listed command found on both toolbars would be stored twice, and equal pictures would
        // then fail the comparison below.
        if (tool->GetId() == WxIdOf(id)) drawn.push_back(PixelsOf(picture));
      }
    }
  }
  // Keeps the pair loop from passing on an empty list; two of the seven commands may be absent.
  ASSERT_GE(drawn.size(), 5u);
  for (std::size_t a = 0; a < drawn.size(); ++a) {
    for (std::size_t b = a + 1; b < drawn.size(); ++b) EXPECT_NE(drawn[a], drawn[b]) << a << " " << b;
  }
  // Destroy deletes a top-level frame later, during event handling, and its child toolbars go with
  // it.
  frame->Destroy();
  tellmar::test::Pump();
}

}  // namespace
