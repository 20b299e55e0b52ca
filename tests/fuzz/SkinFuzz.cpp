// Fuzz target: skin descriptions through both simulators' real readers (display, parser and user-interface
// sections with their Base64 pictures), then drawn in every mode and clicked.
//
// What must hold for any input: the draw area stays within what the clamped
// skin sizes allow, and drawing and the mouse stay inside the canvas.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "com/ControlHosting.h"
#include "com/Stream.h"
#include "olduin/Nokia.h"
#include "simcommon/PictureLoader.h"
#include "simcommon/SkinReader.h"
#include "vexmir/Openwave.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;

namespace {

template <class Control>
void Run(std::string_view text) {
  auto control = tellmar::com::Make<Control>();
  tellmar::com::ComPtr<IStream> stream;
  if (FAILED(tellmar::com::CreateMemoryStream(text.data(), text.size(), stream.GetAddressOf()))) return;
  if (control->InitFromStream(stream.Get()) != S_OK) return;
  constexpr int kMax = tellmar::sim::kMaxSkinExtent;
  for (int mode = 0; mode <= 2; ++mode) {
    Check(control->SelectDrawMode(mode) == S_OK, "every draw mode can be chosen");
    int cx = -1, cy = -1;
    Check(control->GetDrawArea(&cx, &cy) == S_OK, "an initialised control has a draw area");
    Check(cx >= 0 && cy >= 0, "a draw area is not negative");
    Check(cx <= 4 * std::max(kMax, kMaxPictureSide) && cy <= std::max(kMax, kMaxPictureSide),
          "a draw area stays within the skin limits");
    // A small window is enough to run every drawing path; the canvas clips the rest.
    tellmar::canvas::Canvas dc(std::min(cx, 64), std::min(cy, 64));
    control->DrawOn(dc, dc.Bounds());
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{40, 60}, std::pair{-1, 30000}}) {
      LRESULT result = 0;
      (void)control->OnWindowMessage(WM_MOUSEMOVE, 0, MakeMouseLParam(x, y), &result);
      (void)control->OnWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeMouseLParam(x, y), &result);
      (void)control->OnWindowMessage(WM_LBUTTONUP, 0, MakeMouseLParam(x, y), &result);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = AsText(data, size);
  Run<COpenwave>(text);
  Run<CNokia>(text);
  return 0;
}
