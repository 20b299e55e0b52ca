// The seam behind "More Colors...": the system colour dialog in the program, a scripted answer in tests.
#include "ui/wx/ColorChooser.h"

#include <wx/colordlg.h>

namespace tellmar::ui {

namespace {

class SystemColorChooser : public IColorChooser {
 public:
  std::optional<COLORREF> ChooseColor(wxWindow* owner, COLORREF initial) override {
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(wxColour(RedOf(initial), GreenOf(initial), BlueOf(initial)));
    wxColourDialog dialog(owner, &data);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    const wxColour c = dialog.GetColourData().GetColour();
    return MakeColor(c.Red(), c.Green(), c.Blue());
  }
};

IColorChooser* g_installed = nullptr;

}  // namespace

IColorChooser& GetColorChooser() {
  static SystemColorChooser system;
  return g_installed ? *g_installed : system;
}

IColorChooser* SetColorChooser(IColorChooser* chooser) {
  IColorChooser* previous = g_installed;
  g_installed = chooser;
  return previous;
}

}  // namespace tellmar::ui
