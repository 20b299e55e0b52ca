// The project trees' pictures: the item pictures by kind and the check-box states.
#include "explorers/wx/TreeImages.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <string>

#include "base/AppPaths.h"

namespace {

constexpr int kSize = 16;

// One picture of Images/tree, teal standing for transparent.
wxBitmap LoadPicture(const std::string& name) {
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  wxImage image;
  const std::string path = tellmar::InstallFolder() + "/Images/tree/" + name;
  if (!image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG) || image.GetWidth() != kSize) {
    image.Create(kSize, kSize);
    image.SetRGB(wxRect(0, 0, kSize, kSize), 0, 128, 128);
  }
  image.SetMaskColour(0, 128, 128);
  return wxBitmap(image);
}

wxImageList* Pictures(int first, int count, const std::string& prefix) {
  auto* list = new wxImageList(kSize, kSize, true, count);
  for (int i = first; i < first + count; ++i) list->Add(LoadPicture(prefix + std::to_string(i) + ".png"));
  return list;
}

}  // namespace

wxImageList* CreateTreeImageList() { return Pictures(0, 13, ""); }

wxImageList* CreateCheckStateImageList() { return Pictures(1, 3, "check-"); }
