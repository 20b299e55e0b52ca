#include <gtest/gtest.h>

#include <string>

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
