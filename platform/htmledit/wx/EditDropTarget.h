// Drops onto the editing window: text, our HTML and files, handed to the editor with the drop point.
#pragma once

#include <wx/dnd.h>

#include "htmledit/Events.h"

namespace tellmar::htmledit {

class HtmlEditCtrl;

/// The editing window's drop target. Enter, over and leave go to the
/// editor's drag events (which decide whether the drop is welcome); a drop
/// hands the text, our HTML or the files' paths to the editor's drop.
class EditDropTarget final : public wxDropTarget {
 public:
  explicit EditDropTarget(HtmlEditCtrl& window);

  wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
  wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
  void OnLeave() override;
  bool OnDrop(wxCoord x, wxCoord y) override;
  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

  /// While this window drags its own selection: what it carries, so that
  /// the drag events can read it before the drop.
  void SetOwnDrag(DataTransfer* data) { own_ = data; }

 private:
  wxDragResult Over(wxCoord x, wxCoord y, wxDragResult def, bool enter);
  DataTransfer Pending(wxDragResult def) const;

  HtmlEditCtrl& window_;
  wxDataObjectComposite* data_;  // owned by the base class
  wxCustomDataObject* html_;
  wxTextDataObject* text_;
  wxFileDataObject* files_;
  DataTransfer* own_ = nullptr;
};

}  // namespace tellmar::htmledit
