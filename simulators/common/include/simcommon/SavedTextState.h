// Gives a drawing surface back the font, colours and alignment it had before a painting step.
#pragma once

#include "canvas/Canvas.h"

namespace tellmar::sim {

class SavedTextState {
 public:
  explicit SavedTextState(tellmar::canvas::Canvas& c)
      : canvas_(c),
        font_(c.SelectedFont()),
        text_(c.TextColor()),
        background_(c.BkColor()),
        mode_(c.BkMode()),
        align_(c.TextAlign()) {}
  SavedTextState(const SavedTextState&) = delete;
  SavedTextState& operator=(const SavedTextState&) = delete;
  ~SavedTextState() {
    canvas_.SelectFont(font_);
    canvas_.SetTextColor(text_);
    canvas_.SetBkColor(background_);
    canvas_.SetBkMode(mode_);
    canvas_.SetTextAlign(align_);
  }

 private:
  tellmar::canvas::Canvas& canvas_;
  const tellmar::canvas::Font* font_;
  tellmar::canvas::Color text_;
  tellmar::canvas::Color background_;
  int mode_;
  UINT align_;
};

}  // namespace tellmar::sim
