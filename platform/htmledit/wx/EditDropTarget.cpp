// Drops onto the editing window.
#include "EditDropTarget.h"

#include "ClipboardData.h"
#include "htmledit/wx/HtmlEditCtrl.h"

namespace tellmar::htmledit {

EditDropTarget::EditDropTarget(HtmlEditCtrl& window)
    : window_(window),
      data_(new wxDataObjectComposite()),
      html_(new wxCustomDataObject(OwnHtmlFormat())),
      text_(new wxTextDataObject()),
      files_(new wxFileDataObject()) {
  data_->Add(html_, true);  // our own HTML first: it keeps the formatting
  data_->Add(text_);
  data_->Add(files_);
  SetDataObject(data_);
}

DataTransfer EditDropTarget::Pending(wxDragResult def) const {
  DataTransfer data = own_ ? *own_ : DataTransfer();
  data.dropEffect = def == wxDragMove ? "move" : def == wxDragNone ? "none" : "copy";
  return data;
}

wxDragResult EditDropTarget::Over(wxCoord x, wxCoord y, wxDragResult def, bool enter) {
  DataTransfer data = Pending(def);
  const MouseInput input = window_.InputAt({x, y}, buttons::kLeft, wxGetMouseState());
  HtmlEditor& editor = window_.Editor();
  const bool welcome = enter ? editor.DragEnter(data, input) : editor.DragOver(data, input);
  window_.dropCp_ = welcome ? window_.View().PositionAtPoint(x, y) : -1;
  window_.Refresh();
  if (!welcome) return wxDragNone;
  // Text from elsewhere is copied; our own selection moves unless Ctrl asks for a copy.
  return own_ && def == wxDragMove ? wxDragMove : wxDragCopy;
}

wxDragResult EditDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult def) { return Over(x, y, def, true); }

wxDragResult EditDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult def) { return Over(x, y, def, false); }

void EditDropTarget::OnLeave() {
  DataTransfer data = Pending(wxDragNone);
  const wxPoint at = window_.ScreenToClient(wxGetMousePosition());
  window_.Editor().DragLeave(data, window_.InputAt(at, buttons::kLeft, wxGetMouseState()));
  window_.dropCp_ = -1;
  window_.Refresh();
}

bool EditDropTarget::OnDrop(wxCoord, wxCoord) { return true; }

wxDragResult EditDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def) {
  window_.dropCp_ = -1;
  DataTransfer data = Pending(def);
  if (!own_) {
    if (!GetData()) return wxDragNone;
    const wxDataFormat format = data_->GetReceivedFormat();
    if (format == OwnHtmlFormat()) {
      data.SetData("Html", std::string(static_cast<const char*>(html_->GetData()), html_->GetSize()));
    } else if (format == wxDF_FILENAME) {
      for (const wxString& name : files_->GetFilenames()) data.files.emplace_back(name.utf8_str());
    } else {
      data.SetData("Text", std::string(text_->GetText().utf8_str()));
    }
  }
  window_.droppedHere_ = true;
  const bool dropped = window_.Editor().Drop(data, window_.InputAt({x, y}, buttons::kLeft, wxGetMouseState()));
  window_.Changed();
  return dropped ? (def == wxDragMove && own_ ? wxDragMove : wxDragCopy) : wxDragNone;
}

}  // namespace tellmar::htmledit
