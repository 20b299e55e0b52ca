// Fuzz target: the HTML editing component loading a page as XHTML, as HTML and as a pasted fragment.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "htmledit/Document.h"
#include "htmledit/Serializer.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;
namespace htmledit = tellmar::htmledit;

namespace {

// The markup stream and the tree agree: every node spans the tokens of its
// subtree, and every position maps to a place in the tree.
void CheckStream(const htmledit::Document& doc) {
  const long length = doc.Length();
  Check(doc.BeginCp(doc.Root()) <= 0 && length >= 0, "the stream starts at the root");
  for (const htmledit::ElementPtr& element : doc.All()) {
    const long begin = doc.BeginCp(*element);
    const long end = doc.EndCp(*element);
    Check(begin >= 0 && begin < end && end <= length, "an element spans its tokens inside the stream");
    Check(doc.TokenAt(begin).kind != htmledit::TokenKind::Char, "an element begins with a tag");
  }
  for (long cp = 0; cp <= length; ++cp) {
    const htmledit::TreePlace place = doc.Locate(cp);
    Check(place.parent != nullptr, "every position lies in the tree");
  }
}

void Load(std::string_view text, bool asXml) {
  htmledit::Document doc;
  const tellmar::Status loaded = asXml ? doc.LoadXml(text) : doc.LoadHtml(text);
  if (!loaded.ok()) return;
  CheckStream(doc);
  (void)htmledit::InnerHtml(doc.Root());
  (void)htmledit::InnerText(doc.Root());
  // What the component writes, it reads again.
  htmledit::Document again;
  Check(again.LoadHtml(htmledit::InnerHtml(doc.Root())).ok(), "the component's own HTML reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = AsText(data, size);
  Load(text, true);
  Load(text, false);
  htmledit::Document doc;
  (void)doc.ParseFragment(text);
  return 0;
}
