// Our HTML flavour and clipboard access.
#include "ClipboardData.h"

#include <wx/clipbrd.h>

namespace tellmar::htmledit {

const wxDataFormat& OwnHtmlFormat() {
  static const wxDataFormat format("application/x-tellmar-design-html");
  return format;
}

wxDataObject* MakeTransferObject(const std::string& text, const std::string& html) {
  auto* composite = new wxDataObjectComposite();
  composite->Add(new wxTextDataObject(wxString::FromUTF8(text.data(), text.size())), true);
  if (!html.empty()) {
    auto* own = new wxCustomDataObject(OwnHtmlFormat());
    own->SetData(html.size(), html.data());
    composite->Add(own);
  }
  return composite;
}

void WriteClipboard(const std::string& text, const std::string& html) {
  wxClipboardLocker lock;
  if (!!lock) wxTheClipboard->SetData(MakeTransferObject(text, html));
}

std::optional<std::string> ReadClipboardText() {
  wxClipboardLocker lock;
  if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return std::nullopt;
  wxTextDataObject data;
  if (!wxTheClipboard->GetData(data)) return std::nullopt;
  return std::string(data.GetText().utf8_str());
}

std::optional<std::string> ReadClipboardHtml() {
  wxClipboardLocker lock;
  if (!lock || !wxTheClipboard->IsSupported(OwnHtmlFormat())) return std::nullopt;
  wxCustomDataObject data(OwnHtmlFormat());
  if (!wxTheClipboard->GetData(data)) return std::nullopt;
  return std::string(static_cast<const char*>(data.GetData()), data.GetSize());
}

std::vector<std::string> ReadClipboardFiles() {
  wxClipboardLocker lock;
  if (!lock || !wxTheClipboard->IsSupported(wxDF_FILENAME)) return {};
  wxFileDataObject data;
  if (!wxTheClipboard->GetData(data)) return {};
  std::vector<std::string> files;
  for (const wxString& name : data.GetFilenames()) files.emplace_back(name.utf8_str());
  return files;
}

}  // namespace tellmar::htmledit
