// The design view's "Font" dialog: size, colour and effects chosen on a live preview.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <string>

#include "views/FontChoice.h"

class CColorButton;
class wxCheckBox;
class wxListBox;
class wxTextCtrl;
namespace tellmar::htmledit {
class HtmlEditCtrl;
class HtmlEditor;
}  // namespace tellmar::htmledit

/// Shows the formatting at the selection (`choice`) with the controls that
/// `states` enables; every change shows at once on a sample paragraph in a
/// second editing component. On OK `Result()` holds the choice: the five
/// effects, the size text and the colour (none for "Automatic"). The sample
/// shows in `bodyFont`, the design body's font.
class CDesignFontDialog : public wxDialog {
 public:
  CDesignFontDialog(wxWindow* parent, const CDesignFontChoice& choice, const CFontControlStates& states,
                    int defaultFontSize, const CDesignBodyFont& bodyFont);

  CDesignFontChoice Result() const;
  tellmar::htmledit::HtmlEditCtrl* GetPreview() const { return preview_; }
  wxTextCtrl* GetSizeEdit() const { return sizeEdit_; }
  wxListBox* GetSizeList() const { return sizeList_; }
  CColorButton* GetColourButton() const { return colour_; }
  wxCheckBox* GetEffect(int id) const;

 private:
  // Runs a change on the preview: the whole sample when nothing is selected there.
  void OnPreview(const std::function<void(tellmar::htmledit::HtmlEditor&)>& change);
  void OnEffect(int id);
  void OnSizeRow();

  int defaultFontSize_;
  tellmar::htmledit::HtmlEditCtrl* preview_ = nullptr;
  wxTextCtrl* sizeEdit_ = nullptr;
  wxListBox* sizeList_ = nullptr;
  wxTextCtrl* colourEdit_ = nullptr;
  CColorButton* colour_ = nullptr;
};
