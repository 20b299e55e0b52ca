// Colouring a page for the source view as a whole process: read the file, tokenize it into the editor's runs and
// the style of every byte, which the view hands to its editor; write the text.
//
//   bench_source_colour --write-pages=DIR   writes page-5k.wml, page-500k.wml and page-5m.wml
//   bench_source_colour IN OUT              colours IN, writes its text to OUT
//
// run_source_colour.sh times it beside source-highlight.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "RealisticDeck.h"
#include "views/SourceTokenizer.h"

namespace {

// A realistic deck of the given size (tags, attributes, entities, comments,
// indented lines of varied text) as a server page carries it: a script block
// before the XML declaration that sets the content type.
std::string MakePage(std::size_t size) {
  return "<% Response.ContentType = \"text/vnd.wap.wml\" %>" + bench::MakeRealisticDeck(size, 7, true);
}

bool WriteFile(const std::string& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first.rfind("--write-pages=", 0) == 0) {
    const std::string dir = first.substr(14);
    return WriteFile(dir + "/page-5k.wml", MakePage(5 * 1024)) &&
                   WriteFile(dir + "/page-500k.wml", MakePage(500 * 1024)) &&
                   WriteFile(dir + "/page-5m.wml", MakePage(5 * 1024 * 1024))
               ? 0
               : 1;
  }
  if (argc != 3) {
    std::cerr << "usage: bench_source_colour IN OUT | --write-pages=DIR\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return 1;
  // What the view does on a load: the editor's text and runs, and the style
  // of every byte. The text is written out as the peer writes its own.
  const CTokenizedSource source = TokenizeMarkup(text);
  const std::string styles = StyleBytes(source);
  return styles.size() == source.text.size() && WriteFile(argv[2], source.text) ? 0 : 1;
}
