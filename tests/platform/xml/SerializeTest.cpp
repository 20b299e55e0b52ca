/*
 * Pins down how a document is written back out, as a string, as encoded bytes and through a
 * stream. Most cases parse a short text, sometimes change the tree, and compare the result
 * character by character, so a change in quotes, blanks or line ends shows. The string form does
 * not depend on the declared encoding; the byte form follows it.
 */
#include <gtest/gtest.h>

#include <string>

#include "Parsed.h"
#include "xml/Document.h"
#include "xml/Stream.h"

using tellmar::xml::Document;
using tellmar::xml::MemoryStream;

namespace {

TEST(Serialize, DeclarationIsKeptAsWrittenOrLeftOut) {
  struct Case {
    const char* text;
    const char* xml;
  } cases[] = {
      {"<?xml version='1.0' encoding='iso-8859-1' standalone='yes'?><a/>",
       "<?xml version='1.0' encoding='iso-8859-1' standalone='yes'?>\n<a/>\n"},
      {"<a/>", "<a/>\n"},
      {"<!-- c --><a/>", "<!-- c -->\n<a/>\n"},
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE a SYSTEM \"http://127.0.0.1:1/a.dtd\">\n<a/>",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE a SYSTEM \"http://127.0.0.1:1/a.dtd\">\n<a/>\n"},
  };
  // Each top-level node is written on a line of its own, whether or not the source had line breaks
  // there, while the declaration keeps its own quotes.
  for (const auto& c : cases) EXPECT_EQ(Parsed(c.text).Xml(), c.xml) << c.text;

  Document doc = Parsed("<?xml version='1.0'?><a/>");
  // An empty string removes the declaration; other text must be a declaration, as the refusal of
  // an element below shows.
  ASSERT_TRUE(doc.SetDeclaration("").ok());
  EXPECT_EQ(doc.Xml(), "<a/>\n");
  ASSERT_TRUE(doc.SetDeclaration("<?xml version=\"1.0\" encoding=\"UTF-8\"?>").ok());
  EXPECT_EQ(doc.Xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>\n");
  EXPECT_FALSE(doc.SetDeclaration("<a/>").ok());
}

TEST(Serialize, InstructionsKeepTheirBlankWhenEmpty) {
  Document doc = Parsed("<p><?ZORVEKTELLMAR_CARET ?><?ZORVEKTELLMAR_START?>x<?other data?></p>");
  auto end = doc.CreateProcessingInstruction("ZORVEKTELLMAR_END", "");
  ASSERT_TRUE(end.ok());
  ASSERT_TRUE(doc.Root().AppendChild(*end).ok());
  // START was read without a blank and gains one, so an empty instruction has the same form
  // wherever it came from.
  EXPECT_EQ(doc.Root().Xml(),
            "<p><?ZORVEKTELLMAR_CARET ?><?ZORVEKTELLMAR_START ?>x<?other data?><?ZORVEKTELLMAR_END ?></p>");
  EXPECT_FALSE(doc.CreateProcessingInstruction("two words", "").ok());
}

TEST(Serialize, NewDocumentHasNoDeclarationUntilGivenOne) {
  Document doc = Document::CreateEmpty();
  EXPECT_EQ(doc.Xml(), "");
  auto decl = doc.CreateProcessingInstruction("xml", "version='1.0'");
  auto root = doc.CreateElement("ProjectSettings");
  ASSERT_TRUE(decl.ok() && root.ok());
  // An instruction with the target xml becomes the declaration once appended to the document node,
  // and it goes in ahead of the root.
  ASSERT_TRUE(doc.AsNode().AppendChild(*decl).ok());
  ASSERT_TRUE(doc.AsNode().AppendChild(*root).ok());
  EXPECT_EQ(doc.Xml(), "<?xml version='1.0'?>\n<ProjectSettings/>\n");
  EXPECT_EQ(doc.Root(), *root);
  // What was written reads back as the same document.
  EXPECT_EQ(Parsed(doc.Xml()).Xml(), doc.Xml());
}

TEST(Serialize, BytesAreEncodedAsDeclared) {
  auto latin1 = Parsed("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a t=\"\u00e9\">\u00e9\u20ac</a>").SaveBytes();
  ASSERT_TRUE(latin1.ok()) << latin1.status().message();
  // U+00E9 is the single byte E9 in ISO-8859-1. U+20AC has no place there, so it becomes a
  // character reference: hex 20AC is 8364.
  EXPECT_EQ(*latin1, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a t=\"\xe9\">\xe9&#8364;</a>\n");

  auto plain = Parsed("<a>\u00e9</a>").SaveBytes();
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(*plain, "<a>\u00e9</a>\n");

  EXPECT_FALSE(Parsed("<?xml version=\"1.0\" encoding=\"x-no-such\"?><a/>").SaveBytes().ok());
}

TEST(Serialize, StreamsRoundTrip) {
  Document doc = Parsed("<?xml version=\"1.0\"?><a><b>\u00e9</b></a>");
  MemoryStream stream;
  ASSERT_TRUE(doc.SaveToStream(stream).ok());
  // Saving leaves the position behind the last byte; without going back, the parse would find
  // nothing to read.
  ASSERT_TRUE(stream.Seek(0).ok());
  auto back = Document::ParseStream(stream);
  ASSERT_TRUE(back.ok()) << back.status().message();
  EXPECT_EQ(back->Xml(), doc.Xml());
}

}  // namespace
