// The second simulator's screen: its display section, painting line by line, labels in the status bar, its scrolling.
#pragma once

#include <memory>

#include "simcommon/Screen.h"

/// The screen of the second simulator. It has no soft-key boxes: the
/// soft-key labels are drawn in the status bar, in a font of its own. Its
/// display section is read without the device-size check and with colours
/// and fonts found by attribute name. Lines are copied one by one; the
/// scroll state is judged by the composed bottom of the last visible line;
/// UP and DOWN past the window move both ends of it by one line; placing
/// the window keeps the row, counts a partly shown line as visible and
/// leaves first visible -1 when a bottom-anchored window is not filled.
class CNokiaScreen : public CScreen {
 public:
  explicit CNokiaScreen(tellmar::canvas::FontLibrary* fonts = nullptr);
  ~CNokiaScreen() override;

  /// Reads //x, //y, //fgcolor, //bgcolor, //statusbararea (with its font),
  /// //titlebararea, //scrollbararea and //browserarea, makes the surface,
  /// then clears and paints. E_POINTER for a null node; the failure of a
  /// read that could not run.
  HRESULT LoadSkin(const tellmar::xml::Node& display) override;

  const tellmar::canvas::Font* StatusFont() const { return statusFont_.get(); }

 protected:
  HRESULT ScrollWindowUp() override;
  HRESULT ScrollWindowDown() override;

  void PaintCardLines() override;
  void PaintStatusBar() override;
  void PaintSoftKeys() override {}
  void SetLabels() override;
  void PaintScrollBar() override;

 private:
  std::unique_ptr<tellmar::canvas::Font> statusFont_;
};
