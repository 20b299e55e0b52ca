/*
 * Checks what a parse may reach beyond the text it is given, and that its rules belong to the
 * single call. The fixture lays out a temporary tree with a file inside the allowed folder, one
 * outside it and a link from the first place to the second, and its tests parse small documents
 * against that tree with shared options, which one of them changes first. The catalog test passes
 * no options and relies on a mapping registered beforehand by a separate call. The thread test
 * runs parses under different rules side by side and compares the outcome once the threads have
 * ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "xml/Catalog.h"
#include "xml/Document.h"

using tellmar::ErrorKind;
using tellmar::testing::TempDir;
using tellmar::xml::Document;
using tellmar::xml::ParseError;
using tellmar::xml::ParseOptions;

namespace {

const std::string kFixtures = TELLMAR_FIXTURES_DIR;

// Entities a1 to a9 each name the one before ten times, so &a9; would grow to 10^9 copies of "ha",
// two billion characters, from a text of less than a kilobyte.
std::string BillionLaughs() {
  std::string text = "<!DOCTYPE r [<!ENTITY a0 \"ha\">";
  for (int i = 1; i <= 9; ++i) {
    text += "<!ENTITY a" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) text += "&a" + std::to_string(i - 1) + ";";
    text += "\">";
  }
  return text + "]><r>&a9;</r>";
}

// The entity is the root's whole content, so the root's text equals the file's when the load is
// allowed. The id goes between double quotes unescaped and must not contain one.
std::string EntityDoc(const std::string& systemId) {
  return "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + systemId + "\">]><r>&x;</r>";
}

class Hostile : public ::testing::Test {
 protected:
  void SetUp() override {
    project = dir / "my project";  // a blank in the path must not stop references resolving
    std::filesystem::create_directories(project);
    dir.Write("my project/part.txt", "inside");
    dir.Write("outside/secret.txt", "secret");
    std::filesystem::create_symlink(dir / "outside/secret.txt", dir / "my project/link.txt");
    options.allowedRoots = {project};
    // Relative ids resolve against the folder of this path. No page.xml is written; only its
    // location counts.
    options.baseUrl = project + "/page.xml";
  }

  void ExpectRefused(const std::string& text) {
    ParseError error;
    auto doc = Document::Parse(text, options, &error);
    // ASSERT leaves this helper only, not the calling test, so a test with several calls goes on
    // to the next one.
    ASSERT_FALSE(doc.ok()) << "parsed: " << (doc.ok() ? doc->Xml() : "");
    EXPECT_EQ(doc.status().kind(), ErrorKind::Parse);
    EXPECT_FALSE(error.reason.empty());
    EXPECT_EQ(error.reason.find("secret\n"), std::string::npos);
  }

  TempDir dir{"xml-safety"};
  std::string project;
  ParseOptions options;
};

TEST_F(Hostile, ExternalEntitiesOutsideTheAllowedFoldersAreRefused) {
  ExpectRefused(EntityDoc("file:///etc/passwd"));
  ExpectRefused(EntityDoc("/etc/passwd"));
  ExpectRefused(EntityDoc(dir / "outside/secret.txt"));
  ExpectRefused(EntityDoc("../outside/secret.txt"));
  ExpectRefused(EntityDoc("link.txt"));  // a link inside pointing outside
  ExpectRefused(EntityDoc("http://127.0.0.1:1/x"));
  // This path lies inside the allowed folder: a file that cannot be read is an error too, not
  // empty text.
  ExpectRefused(EntityDoc("missing.txt"));
  // A parameter entity is expanded while the DTD is read, so the body needs no reference to it.
  ExpectRefused("<!DOCTYPE r [<!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;]><r/>");
}

TEST_F(Hostile, BillionLaughsIsRefused) { ExpectRefused(BillionLaughs()); }

TEST_F(Hostile, EntitiesInsideTheAllowedFoldersAreRead) {
  auto doc = Document::Parse(EntityDoc("part.txt"), options);
  ASSERT_TRUE(doc.ok()) << doc.status().message();
  EXPECT_EQ(doc->Root().Text(), "inside");
}

TEST_F(Hostile, WithoutABaseARelativeEntityIsRefused) {
  // The allowed folder stays set, so what is missing here is only the base to resolve against.
  options.baseUrl.clear();
  ExpectRefused(EntityDoc("part.txt"));
}

TEST_F(Hostile, AnUnreachableDtdLeavesThePageReadable) {
  // A page whose DTD is on the network parses without it: its unknown
  // entities stay as references.
  auto doc = Document::Parse("<!DOCTYPE r PUBLIC \"-//NOBODY//DTD X//EN\" \"http://127.0.0.1:1/x.dtd\"><r>a&nbsp;b</r>",
                             options);
  ASSERT_TRUE(doc.ok()) << doc.status().message();
  EXPECT_EQ(doc->Root().Xml(), "<r>a&nbsp;b</r>");
}

TEST(Catalog, MapsPublicAndSystemIdentifiersToLocalFiles) {
  // Has to come before the parses: nothing from this call is passed to them, so they find the
  // mapping by themselves.
  ASSERT_TRUE(tellmar::xml::AddCatalog(kFixtures + "/catalog.xml").ok());
  // Neither the fixtures nor the network are allowed: only the catalog can
  // make these resolve.
  for (const char* doctype :
       {"<!DOCTYPE deck PUBLIC \"-//TELLMAR//DTD Test Deck 1.0//EN\" \"http://127.0.0.1:1/d.dtd\">",
        "<!DOCTYPE deck SYSTEM \"http://www.example.invalid/DTD/deck.dtd\">"}) {
    auto doc = Document::Parse(std::string(doctype) + "<deck><card>&nbsp;</card></deck>");
    ASSERT_TRUE(doc.ok()) << doc.status().message();
    // XML does not predefine nbsp, so this character shows that the DTD was found and read.
    EXPECT_EQ(doc->Root().Text(), "\u00a0") << doctype;
    EXPECT_TRUE(doc->Validate().ok());
  }
  EXPECT_EQ(tellmar::xml::AddCatalog(kFixtures + "/none.xml").kind(), ErrorKind::NotFound);
}

TEST(Threads, ParsesOnSeveralThreadsKeepTheirOwnRulesAndErrors) {
  TempDir dir("xml-threads");
  dir.Write("a/part.txt", "A");
  std::vector<std::thread> threads;
  // Sized before the threads start and never resized, so each thread can count in its own element
  // without a lock; the totals are read after the joins.
  std::vector<int> failures(8, 0);
  for (int t = 0; t < 8; ++t) {
    // The loop changes t, so each thread takes a copy of it; the rest is captured by reference and
    // outlives the threads because they are joined below.
    threads.emplace_back([&, t] {
      ParseOptions options;
      options.baseUrl = dir / "a/page.xml";
      // Even threads may read folder a, odd ones may not.
      if (t % 2 == 0) options.allowedRoots = {dir / "a"};
      for (int i = 0; i < 50; ++i) {
        auto doc = Document::Parse(EntityDoc("part.txt"), options);
        const bool expected = (t % 2 == 0);
        if (doc.ok() != expected || (doc.ok() && doc->Root().Text() != "A")) ++failures[t];
        ParseError error;
        if (Document::Parse("<a><b></a>", {}, &error).ok() || error.line != 1) ++failures[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
