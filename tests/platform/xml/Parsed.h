// Test helper: a document parsed from text, with the failure reported to the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "xml/Document.h"

inline tellmar::xml::Document Parsed(const std::string& text) {
  auto doc = tellmar::xml::Document::Parse(text);
  EXPECT_TRUE(doc.ok()) << doc.status().message();
  return doc.ok() ? *doc : tellmar::xml::Document();
}
