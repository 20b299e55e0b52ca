// The pictures of the Tools Explorer's icon grid, read from image files.
#include "explorers/wx/ToolImages.h"

#include <wx/image.h>
#include <wx/log.h>

#include <string>

#include "base/AppPaths.h"
#include "explorers/ToolGridLayout.h"
#include "explorers/ToolIcon.h"

namespace {

constexpr int kSize = CToolGridLayout::kIconSize;

bool LoadPicture(const std::string& path, wxImage& image) {
  if (path.empty()) return false;
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  // Only the formats the handlers know are read; nothing here runs code of the file's.
  wxLogNull quiet;
  return image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_ANY) && image.IsOk();
}

}  // namespace

wxBitmap LoadToolIcon(const CToolInfo& tool) {
  wxImage image;
  if (!LoadPicture(ToolIconFile(tool), image) &&
      !LoadPicture(tellmar::InstallFolder() + "/Images/tool-default.png", image)) {
    image.Create(kSize, kSize);
    image.SetRGB(wxRect(0, 0, kSize, kSize), 0, 128, 128);
  }
  if (image.GetWidth() != kSize || image.GetHeight() != kSize) image.Rescale(kSize, kSize, wxIMAGE_QUALITY_HIGH);
  if (!image.HasAlpha()) image.SetMaskColour(0, 128, 128);
  return wxBitmap(image);
}
