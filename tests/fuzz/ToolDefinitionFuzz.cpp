// Fuzz target: tool-definition files, as the generic tool reads them for one insertion: its
// platforms, mark-up with the page's selected text put in, and insertion points.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FakeMunderDoc.h"
#include "FuzzSupport.h"
#include "com/Bstr.h"
#include "mundertools/SimpleToolProxy.h"

using tellmar::com::Bstr;
using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;

namespace {

// The GUID every tool of the corpus has.
constexpr GUID kTool = {0x11111111, 0xAAAA, 0x4BBB, {0x8C, 0xCC, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};

std::string DefinitionPath(std::string_view bytes) {
  static const tellmar::fuzz::ScratchFolder folder("fuzz-tool");
  return folder.Write("tools.xml", bytes);
}

}  // namespace

// The input: the definition file, then after a NUL byte the page's selected text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = AsText(data, size);
  const std::size_t nul = text.find('\0');
  const std::string_view definition = text.substr(0, nul);
  auto tool = tellmar::com::Make<tellmar::mundertools::CSimpleToolProxy>();
  if (tool->SetToolInfo(kTool, Bstr(DefinitionPath(definition)).Get()) != S_OK) return 0;

  auto page = tellmar::com::Make<tellmar::test::FakeMunderDoc>();
  if (nul != std::string_view::npos) page->selection = std::string(text.substr(nul + 1));
  for (const char* platform : {"wap:1.1|openwave:3.1", "wap:1.1|*", "~alldevices:1.0", "wap:1.1|", ""}) {
    const bool supported = tool->IsPlatformSupported(Bstr(platform).Get()) == S_OK;
    BSTR id = Bstr(platform).Detach();
    Bstr markup;
    const HRESULT hr = tool->GetMarkup(&id, page.Get(), markup.Out());
    Bstr answered;
    answered.Attach(id);
    Check(hr == S_OK || hr == E_INVALIDARG, "GetMarkup gives mark-up or says there is none");
    if (std::string_view(platform) != "~alldevices:1.0") {
      Check((hr == S_OK) == supported, "a platform is supported exactly when it has mark-up");
    }
    // Insertion points end, however many INSERT elements there are.
    for (int index = 0;; ++index) {
      Bstr expression;
      MunderToolInsertHow how = insertInvalid;
      const HRESULT found = tool->GetInsertionExpression(answered.Get(), index, page.Get(), expression.Out(), &how);
      if (found != S_OK) {
        Check(found == tellmar::mundertools::kNoMoreInsertionPoints, "the end of the insertion points");
        break;
      }
      Check(how >= insertInvalid && how <= insertAdjacent, "a known insertion position");
      Check(index < 100000, "insertion points end");
    }
  }
  return 0;
}
