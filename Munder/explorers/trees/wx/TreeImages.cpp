// The project trees' pictures: the item pictures by kind.
#include "explorers/wx/TreeImages.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <string>

#include "base/AppPaths.h"

namespace {

constexpr int kSize = 16;

// One picture of Images/tree, teal standing for transparent.
wxBitmap LoadPicture(const std::string& name) {
  // wxImage takes ownership of the handler; the lookup keeps repeated calls from registering it
  // twice.
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  wxImage image;
  const std::string path = tellmar::InstallFolder() + "/Images/tree/" + name;
  // A picture that fails to load or has another width becomes a plain teal square, which the mask
  // below makes fully transparent.
  if (!image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG) || image.GetWidth() != kSize) {
    image.Create(kSize, kSize);
    image.SetRGB(wxRect(0, 0, kSize, kSize), 0, 128, 128);
  }
  image.SetMaskColour(0, 128, 128);
  return wxBitmap(image);
}

}  // namespace

// Returns a new list that the caller has to own. Picture i comes from "i.png", and a failed load
// still adds an image, so later indexes do not shift.
wxImageList* CreateTreeImageList() {
  constexpr int kCount = 13;
  auto* list = new wxImageList(kSize, kSize, true, kCount);
  for (int i = 0; i < kCount; ++i) list->Add(LoadPicture(std::to_string(i) + ".png"));
  return list;
}
