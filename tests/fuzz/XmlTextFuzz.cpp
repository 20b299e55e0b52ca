// Fuzz target: the XML layer reading text and bytes, and writing what it read.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "xml/Document.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;
using tellmar::xml::Document;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = AsText(data, size);
  tellmar::xml::ParseError error;
  auto doc = Document::Parse(text, {}, &error);
  if (doc.ok()) {
    // What the layer writes, it reads back as the same document.
    const std::string xml = doc->Xml();
    auto again = Document::Parse(xml);
    Check(again.ok(), "the text a document writes parses");
    Check(again.ok() && again->Xml() == xml, "the text a document writes reads back unchanged");
    (void)doc->SaveBytes();
    (void)doc->Validate();
  }
  if (auto bytes = Document::ParseBytes(text); bytes.ok()) (void)bytes->Xml();
  return 0;
}
