/*
 * Checks two functions that work on page text: RestorePageProlog rewrites an edited text in place
 * so that it carries the prolog of the page it came from, and EditingDocTypeDeclaration builds a
 * DOCTYPE that names a DTD by its path.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/text/PageText.h"

namespace {

TEST(RestorePageProlog, ThePageKeepsItsDeclarationAndDocType) {
  const std::string page =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE wml SYSTEM \"a.dtd\" [\n"
      "<!ENTITY e \"x\">\n]>\n<wml/>";
  // The prolog follows the page in both directions: a page without one strips the declaration and
  // DOCTYPE from the output, while a comment before the root stays. An escaped DOCTYPE in content
  // is not taken for a real one.
  struct Case {
    std::string page, output, restored;
  } cases[] = {
      {page, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE wml SYSTEM \"b.dtd\">\n<wml a=\"1\"/>\n",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE wml SYSTEM \"a.dtd\" [\n<!ENTITY e \"x\">\n]>\n"
       "<wml a=\"1\"/>\n"},
      {page, "<wml a=\"1\"/>\n",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE wml SYSTEM \"a.dtd\" [\n"
       "<!ENTITY e \"x\">\n]>\n<wml a=\"1\"/>\n"},
      {"<wml/>", "<?xml version=\"1.0\"?>\n<!DOCTYPE wml SYSTEM \"b.dtd\">\n<!-- c --><wml/>\n", "<!-- c --><wml/>\n"},
      {"<?xml version=\"1.0\"?><wml/>", "<wml><p>&lt;!DOCTYPE x&gt;</p></wml>",
       "<?xml version=\"1.0\"?>\n<wml><p>&lt;!DOCTYPE x&gt;</p></wml>"},
      // An editing DOCTYPE put in right after the declaration stays there.
      {"<?xml version=\"1.0\"?><!DOCTYPE wml SYSTEM \"e.dtd\">\n<wml/>", "<?xml version=\"1.0\"?>\n<wml a=\"1\"/>",
       "<?xml version=\"1.0\"?><!DOCTYPE wml SYSTEM \"e.dtd\">\n<wml a=\"1\"/>"},
  };
  for (auto& c : cases) {
    RestorePageProlog(c.output, c.page);
    EXPECT_EQ(c.output, c.restored);
  }
}

TEST(EditingDocTypeDeclaration, NamesTheLocalDtd) {
  EXPECT_EQ(EditingDocTypeDeclaration("wml", "/opt/t/dtd/wml.dtd"), "!DOCTYPE wml SYSTEM \"/opt/t/dtd/wml.dtd\"");
  EXPECT_EQ(EditingDocTypeDeclaration("", "/d.dtd"), "!DOCTYPE html SYSTEM \"/d.dtd\"");
  // No path gives no declaration, and neither does a path with a double quote, which would end the
  // quoted identifier early.
  EXPECT_EQ(EditingDocTypeDeclaration("wml", ""), "");
  EXPECT_EQ(EditingDocTypeDeclaration("wml", "/a\"b.dtd"), "");
}

}  // namespace
