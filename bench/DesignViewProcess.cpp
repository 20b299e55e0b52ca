// One page loaded into the design view by a whole process, for timing beside xsltproc and xmllint.
//
//   bench_design_process load PAGE    opens PAGE as a page of the all-devices node (read,
//                                     decode, scripts, parse), transforms it with the design
//                                     sheet and loads the design HTML into the design view's
//                                     editing component until the document is complete; writes
//                                     the number of elements the component holds
//   bench_design_process open PAGE    the same, but a page the design view leaves to the source
//                                     view succeeds too: writes "shown N" or "refused: REASON"
//
// Start-up is part of the work, as it is for the peers: the registry and the
// catalogue are read and the style sheets compiled. Exit status 0 on success,
// 1 with a message otherwise.
#include <cstdio>
#include <cstring>
#include <string>

#include "DesignViewWorld.h"
#include "htmledit/PangoFonts.h"
#include "views/MunderView.h"

int main(int argc, char** argv) {
  const bool mayRefuse = argc == 3 && std::strcmp(argv[1], "open") == 0;
  if (argc != 3 || (!mayRefuse && std::strcmp(argv[1], "load") != 0)) {
    std::fprintf(stderr, "usage: bench_design_process load|open PAGE\n");
    return 1;
  }
  // As the program does: the font map made first (Pango reads the font
  // configuration meanwhile), the design view's first fonts loaded while the
  // page is read, parsed and turned into the design HTML.
  tellmar::htmledit::FontPreload fonts;
  if (!bench::ThePageWorld().ok) {
    std::fprintf(stderr, "The catalogue could not be read.\n");
    return 1;
  }
  fonts.Load(CMunderView::FirstScreenFonts());
  bench::DesignViewPage page(argv[2]);
  const bool shown = page.Load();
  const std::string reason = page.design.GetState().GetUnshownReason();
  if (!shown && mayRefuse && !reason.empty() && page.design.IsReadOnly()) {
    std::printf("refused: %s\n", reason.c_str());
    return 0;
  }
  if (!shown) {
    std::fprintf(stderr, "The page did not show in the design view: %s\n",
                 page.design.GetState().GetUnshownReason().c_str());
    return 1;
  }
  std::printf(mayRefuse ? "shown %zu\n" : "%zu\n", page.editor.GetDocument().All().size());
  return 0;
}
