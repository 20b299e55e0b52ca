// The design view's Font dialog under a display: it opens with the formatting given, its preview follows the controls, and OK gives the choice back.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <string>

#include "ViewTestSupport.h"
#include "WxTestSupport.h"
#include "htmledit/wx/HtmlEditCtrl.h"
#include "ui/ColorRef.h"
#include "ui/wx/ColorButton.h"
#include "views/wx/DesignFontDialog.h"

namespace tellmar::test {
namespace {

std::string PreviewBody(CDesignFontDialog& dialog) {
  return DesignXhtml(*dialog.GetPreview()->Editor().GetDocument().Body());
}

void Toggle(CDesignFontDialog& dialog, int id) {
  wxCheckBox* box = dialog.GetEffect(id);
  box->SetValue(!box->GetValue());
  wxCommandEvent click(wxEVT_CHECKBOX, id);
  click.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(click);
}

TEST(DesignFontDialogTest, PreviewFollowsTheControlsAndOkGivesTheChoice) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "page", wxPoint(0, 0), wxSize(300, 200));
  frame->Show();
  CDesignFontChoice choice;
  choice.bold = true;
  choice.sizeText = "4";
  CFontControlStates states;
  states.bold = states.italic = states.teletype = states.size = states.colour = true;
  {
    CDesignFontDialog dialog(frame, choice, states, 3, CDesignBodyFont{});
    dialog.Move(320, 0);
    dialog.Show();
    Pump();
    EXPECT_TRUE(dialog.GetEffect(1024)->GetValue());
    EXPECT_FALSE(dialog.GetEffect(1022)->IsEnabled());  // underline not allowed
    EXPECT_FALSE(dialog.GetEffect(1025)->IsEnabled());  // Big never
    EXPECT_NE(PreviewBody(dialog).find("<b>Set Your Site on Wireless.</b>"), std::string::npos) << PreviewBody(dialog);
    EXPECT_EQ(dialog.GetSizeEdit()->GetValue(), "4");
    EXPECT_EQ(dialog.GetSizeList()->GetSelection(), 4);

    // Teletype twice leaves none; italic shows at once.
    Toggle(dialog, 1027);
    Toggle(dialog, 1027);
    Toggle(dialog, 1020);
    EXPECT_EQ(PreviewBody(dialog).find("<tt>"), std::string::npos) << PreviewBody(dialog);
    EXPECT_NE(PreviewBody(dialog).find("<i>"), std::string::npos) << PreviewBody(dialog);

    // Typing a size moves the list's row only; a row sets the edit and the preview.
    dialog.GetSizeEdit()->SetValue("9");
    EXPECT_EQ(dialog.GetSizeList()->GetSelection(), 0);
    dialog.GetSizeList()->SetSelection(6);
    wxCommandEvent pick(wxEVT_LISTBOX, 1021);
    pick.SetEventObject(dialog.GetSizeList());
    dialog.GetSizeList()->GetEventHandler()->ProcessEvent(pick);
    EXPECT_EQ(dialog.GetSizeEdit()->GetValue(), "6");
    EXPECT_NE(PreviewBody(dialog).find("size=\"6\""), std::string::npos) << PreviewBody(dialog);
    Pump();
    SaveScreenshot("design-font-dialog");

    // "Automatic" is no colour; black is a colour.
    CDesignFontChoice result = dialog.Result();
    EXPECT_TRUE(result.bold && result.italic && !result.teletype);
    EXPECT_EQ(result.sizeText, "6");
    EXPECT_FALSE(result.colour);
    dialog.GetColourButton()->SetColor(0);
    result = dialog.Result();
    ASSERT_TRUE(result.colour);
    EXPECT_EQ(*result.colour, 0u);
  }
  frame->Destroy();
  Pump();
}

// The height of the sample paragraph as the preview lays it out.
int SampleHeight(CDesignFontDialog& dialog) {
  htmledit::HtmlEditor& editor = dialog.GetPreview()->Editor();
  const htmledit::ElementPtr p = editor.GetDocument().ElementsByTagName("p").front();
  return dialog.GetPreview()->View().ElementClientRect(*p).height;
}

TEST(DesignFontDialogTest, ThePreviewShowsTheDesignBodysFont) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "page", wxPoint(0, 0), wxSize(300, 200));
  frame->Show();
  const CFontControlStates states;
  {
    CDesignFontDialog plain(frame, CDesignFontChoice{}, states, 3, CDesignBodyFont{});
    CDesignFontDialog designed(frame, CDesignFontChoice{}, states, 3, CDesignBodyFont{"serif", "xx-large"});
    plain.Move(0, 220);
    designed.Move(320, 0);
    plain.Show();
    designed.Show();
    Pump();
    const std::string style = *designed.GetPreview()->Editor().GetDocument().Body()->GetAttribute("style");
    EXPECT_NE(style.find("font-family: serif"), std::string::npos) << style;
    EXPECT_NE(style.find("font-size: xx-large"), std::string::npos) << style;
    EXPECT_EQ(plain.GetPreview()->Editor().GetDocument().Body()->GetAttribute("style")->find("font-"),
              std::string::npos);
    // xx-large is twice the component's own size: the sample's line grows with it.
    EXPECT_GT(SampleHeight(designed), SampleHeight(plain) * 3 / 2)
        << SampleHeight(designed) << " " << SampleHeight(plain);

    // "Default" in the size list is the body's size, not the component's.
    designed.GetSizeList()->SetSelection(0);
    wxCommandEvent pick(wxEVT_LISTBOX, 1021);
    pick.SetEventObject(designed.GetSizeList());
    designed.GetSizeList()->GetEventHandler()->ProcessEvent(pick);
    Pump();
    EXPECT_GT(SampleHeight(designed), SampleHeight(plain) * 3 / 2);
    SaveScreenshot("design-font-dialog-body-font");
  }
  frame->Destroy();
  Pump();
}

}  // namespace
}  // namespace tellmar::test
