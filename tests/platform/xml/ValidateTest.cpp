#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml/Document.h"

using tellmar::ErrorKind;
using tellmar::xml::Document;
using tellmar::xml::ParseError;
using tellmar::xml::ParseOptions;

namespace {

const std::string kFixtures = TELLMAR_FIXTURES_DIR;

Document Deck(const std::string& body) {
  ParseOptions options;
  options.allowedRoots = {kFixtures};
  auto doc = Document::Parse("<?xml version=\"1.0\"?>\n<!DOCTYPE deck SYSTEM \"" + kFixtures + "/deck.dtd\">\n" + body,
                             options);
  // Not fatal: after a failed parse the caller goes on with an empty Document.
  EXPECT_TRUE(doc.ok()) << doc.status().message();
  return doc.ok() ? *doc : Document();
}

TEST(Validate, ValidDeckPasses) { EXPECT_TRUE(Deck("<deck>\n<card id='a'>x<b>y</b></card>\n</deck>").Validate().ok()); }

TEST(Validate, InvalidDeckGivesTheFirstErrorAndItsLine) {
  ParseError error;
  auto status = Deck("<deck>\n<card>\n<i>x</i></card>\n<card align='middle'/>\n</deck>").Validate(&error);
  EXPECT_EQ(status.kind(), ErrorKind::Invalid);
  // The first card (line 4) holds an undeclared element; the bad attribute
  // value of the second comes later.
  EXPECT_EQ(error.line, 4);
  EXPECT_NE(error.reason.find("card"), std::string::npos);
  EXPECT_EQ(error.reason, status.message());
}

TEST(Validate, EveryErrorIsListedWithItsLine) {
  Document doc = Deck("<deck>\n<card id='a'>\n<i>x</i></card>\n<card id='b' align='middle'/>\n</deck>");
  std::vector<ParseError> errors;
  ASSERT_EQ(doc.Validate(nullptr, &errors).kind(), ErrorKind::Invalid);
  // The card's undeclared child counts twice: not allowed there, and not declared.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].line, 4);
  EXPECT_EQ(errors[1].line, 5);
  EXPECT_EQ(errors[2].line, 6);
  EXPECT_NE(errors[2].reason.find("middle"), std::string::npos);

  // An id another card has is one more error, on the changed card's line.
  ASSERT_TRUE(doc.Root().SelectSingleNode("card[2]")->SetAttribute("id", "a").ok());
  // The same vector is passed again and then holds 4 errors, not 3 + 4: each run replaces the
  // list.
  ASSERT_EQ(doc.Validate(nullptr, &errors).kind(), ErrorKind::Invalid);
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[2].reason.find("ID a already defined"), std::string::npos) << errors[2].reason;
  EXPECT_EQ(errors[2].line, 6);

  // A valid tree lists none.
  errors.push_back({});
  // The vector still has entries here, so finding it empty shows that a passing run clears it too.
  EXPECT_TRUE(Deck("<deck><card/></deck>").Validate(nullptr, &errors).ok());
  EXPECT_TRUE(errors.empty());
}

TEST(Validate, DocumentWithoutADtdIsInvalid) {
  ParseError error;
  auto doc = Document::Parse("<deck/>");
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(doc->Validate(&error).kind(), ErrorKind::Invalid);
  EXPECT_FALSE(error.reason.empty());
}

TEST(Validate, ChangesToTheTreeAreValidated) {
  Document doc = Deck("<deck><card/></deck>");
  ASSERT_TRUE(doc.Validate().ok());
  ASSERT_TRUE(doc.Root().AppendChild(*doc.CreateElement("p")).ok());
  EXPECT_FALSE(doc.Validate().ok());
}

}  // namespace
