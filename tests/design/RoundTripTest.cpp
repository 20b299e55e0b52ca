// Decks carried to the design view and back through the component, HTML Tidy and the importer come back unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesignWorld.h"

namespace tellmar::test {
namespace {

std::string Fixture(const std::string& name) { return testing::ReadAll(std::string(TELLMAR_FIXTURES_DIR) + "/" + name); }

struct Deck {
  const char* file;
  Node node;
};

void PrintTo(const Deck& deck, std::ostream* out) {
  *out << deck.file << (deck.node == Node::Wap ? " (WAP 1.1 node)" : " (all-devices node)");
}

std::string Name(const ::testing::TestParamInfo<Deck>& info) {
  std::string name = info.param.file;
  name = name.substr(0, name.find('.'));
  return name + (info.param.node == Node::Wap ? "_Wap" : "_AllDevices");
}

class RoundTrip : public ::testing::TestWithParam<Deck> {};

// The corpus is written as the importer writes decks (its indentation, one
// blank where Tidy leaves one), so that a round trip gives back every byte.
// What a commit of the design view gives, saved, is the file as it was; a
// second round trip from there changes nothing either.
TEST_P(RoundTrip, SavedPageIsTheFileAsItWas) {
  const std::string bytes = Fixture(GetParam().file);
  auto page = DesignWorld::Get().Open(bytes, GetParam().node, GetParam().file);
  ASSERT_TRUE(page);
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE("round trip " + std::to_string(pass));
    DesignSession view(*page);
    ASSERT_TRUE(view.Load()) << view.Failure();
    const std::string markup = view.ReadBack();
    ASSERT_FALSE(markup.empty()) << view.Failure();
    ASSERT_TRUE(page->doc->SetMarkup(markup, nullptr, kMarkupEdit, FALSE)) << markup;
    ASSERT_TRUE(page->doc->Save());
    EXPECT_EQ(testing::ReadAll(page->entry->GetFullPath()), bytes) << "design HTML:\n" << view.DesignText();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, RoundTrip,
    ::testing::Values(Deck{"wml11.wml", Node::AllDevices}, Deck{"wml11.wml", Node::Wap},
                      Deck{"sample.wml", Node::Wap}, Deck{"wml13.wml", Node::AllDevices},
                      Deck{"extensions.wml", Node::AllDevices}, Deck{"comments.wml", Node::AllDevices},
                      Deck{"characters.wml", Node::AllDevices}, Deck{"latin1.wml", Node::Wap},
                      Deck{"asp.wml", Node::AllDevices}, Deck{"php.wml", Node::AllDevices},
                      Deck{"cfml.wml", Node::AllDevices}),
    Name);

}  // namespace
}  // namespace tellmar::test
