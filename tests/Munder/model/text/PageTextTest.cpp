#include <gtest/gtest.h>

#include <string>

#include "model/testing/ScopedShellServices.h"
#include "model/text/PageText.h"

namespace {

const std::string kPublic =
    "!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\"";
const std::string kEditing = "!DOCTYPE wml SYSTEM \"/opt/tellmar/dtd/wml11-edit.dtd\"";

TEST(EncodeSpecialChars, OnlyInContentAndAttributes) {
  struct Case {
    const char *text, *encoded;
  } cases[] = {
      {"<p>a\u00a0b\u00adc</p>", "<p>a&nbsp;b&shy;c</p>"},
      {"<p title='\u00a0'>\u00e0\u00ad</p>", "<p title='&nbsp;'>\u00e0&shy;</p>"},  // "à" is C3 A0
      {"<!-- a\u00a0b --><p>\u00a0</p>", "<!-- a\u00a0b --><p>&nbsp;</p>"},
      {"<![CDATA[\u00a0]]>\u00a0", "<![CDATA[\u00a0]]>&nbsp;"},
      {"<?php echo '\u00a0'; ?>", "<?php echo '\u00a0'; ?>"},
      {"<!DOCTYPE x [<!ENTITY n '\u00a0'>]><x>\u00a0</x>", "<!DOCTYPE x [<!ENTITY n '\u00a0'>]><x>&nbsp;</x>"},
      {"\u00a0\u00a0", "&nbsp;&nbsp;"},
      {"<!-- open \u00a0", "<!-- open \u00a0"},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeSpecialChars(c.text), c.encoded) << c.text;
}

TEST(FindDocTypeDeclaration, FindsTheTopLevelDeclarationOrWhereOneBelongs) {
  struct Case {
    std::string text;
    std::string found;
    int position;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<" + kPublic + ">\n<wml/>", kPublic, 23},
      {"<?xml version=\"1.0\"?>\n<wml/>", "", 21},
      {"<wml/>", "", 0},
      {"<!DOCTYPE r [<!ENTITY e 'x'>]><r/>", "!DOCTYPE r ", 1},
      {"< !DOCTYPE r><r/>", "!DOCTYPE r", 1},
      {"<a title='<!DOCTYPE x>'/>", "", 0},  // nested in a tag: not found
      {"> <!DOCTYPE r><r/>", "", 0},         // a stray ">" first: depth below zero
      {"<!doctype r><r/>", "", 0},           // case counts
      // Comments (where scripts wait while a page is edited), instructions and
      // CDATA sections hold no tags: their brackets do not count.
      {"<!--ZORVEKSCRIPT  content= if ($a->b && $c <= 2) ZORVEKSCRIPT-->\n<!DOCTYPE r><r/>", "!DOCTYPE r", 66},
      {"<?php if ($a->b) ?><![CDATA[<]]><!DOCTYPE r><r/>", "!DOCTYPE r", 33},
      // "<?xml " inside a script is not the page's declaration.
      {"<!--ZORVEKSCRIPT  content= echo '<?xml version=\"1.0\"?>'; ZORVEKSCRIPT--><wml/>", "", 0},
      {"\n <?xml version=\"1.0\"?><wml/>", "", 23},
  };
  for (const auto& c : cases) {
    int position = -1;
    EXPECT_EQ(FindDocTypeDeclaration(c.text, position), c.found) << c.text;
    EXPECT_EQ(position, c.position) << c.text;
  }
}

class SwitchDocTypeTest : public ::testing::Test {
 protected:
  FakeShell shell;
};

TEST_F(SwitchDocTypeTest, ForwardReplacesThePagesDeclarationAndBackRestoresIt) {
  const std::string page = "<?xml version=\"1.0\"?>\n<" + kPublic + ">\n<wml><!-- " + kPublic + " --></wml>";
  std::string text = page;
  std::string own, other = kEditing;
  SwitchDocType(text, true, own, other);
  EXPECT_EQ(own, kPublic);
  EXPECT_EQ(text, "<?xml version=\"1.0\"?>\n<" + kEditing + ">\n<wml><!-- " + kPublic + " --></wml>");
  SwitchDocType(text, false, own, other);
  EXPECT_EQ(text, page);  // the copy in the comment was never touched
}

TEST_F(SwitchDocTypeTest, ATextSwitchedAlreadyKeepsThePagesOwnDeclaration) {
  // A second switch forward (a text handed round in its editing form) once
  // took the editing declaration for the page's own, and every later switch
  // back wrote the install folder's DTD into the page.
  const struct {
    const char* name;
    std::string page;
  } cases[] = {
      {"a declaration of its own", "<?xml version=\"1.0\"?>\n<" + kPublic + ">\n<wml/>"},
      {"none", "<?xml version=\"1.0\"?>\n<wml/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.page;
    std::string own, other = kEditing;
    SwitchDocType(text, true, own, other);
    const std::string editing = text, ownBefore = own;
    SwitchDocType(text, true, own, other);
    EXPECT_EQ(text, editing);
    EXPECT_EQ(own, ownBefore);
    SwitchDocType(text, false, own, other);
    EXPECT_EQ(text, c.page);
  }
}

TEST_F(SwitchDocTypeTest, AnInsertedDeclarationIsRemovedExactly) {
  const std::string page = "<?xml version=\"1.0\"?>\n<wml/>";
  std::string text = page;
  std::string own, other = kEditing;
  SwitchDocType(text, true, own, other);
  EXPECT_EQ(text, "<?xml version=\"1.0\"?><" + kEditing + ">\n<wml/>");
  SwitchDocType(text, false, own, other);
  EXPECT_EQ(text, page);

  std::string bare = "<wml/>";
  SwitchDocType(bare, true, own, other);
  EXPECT_EQ(bare, "<" + kEditing + "><wml/>");
}

TEST_F(SwitchDocTypeTest, WhatWasPutInIsTakenOutWhereverTheScanLosesIt) {
  // A stray ">" (a script cut short by its kind's end delimiter) hides the
  // declaration from the scan; switching back still removes the one put in,
  // but never text inside a comment.
  std::string own, other = kEditing;
  std::string text = "<!-- <" + kEditing + "> -->'; ?> <" + kEditing + "><wml/>";
  SwitchDocType(text, false, own, other);
  EXPECT_EQ(text, "<!-- <" + kEditing + "> -->'; ?> <wml/>");
}

TEST_F(SwitchDocTypeTest, BackWithNothingToExchangeChangesNothing) {
  std::string text = "<wml><% if (a<>b) %></wml>";
  std::string own, other;
  SwitchDocType(text, false, own, other);
  EXPECT_EQ(text, "<wml><% if (a<>b) %></wml>");
  // A generated text without a declaration stays as it is.
  std::string platform = kPublic, scratch;
  SwitchDocType(text, false, platform, scratch);
  EXPECT_EQ(text, "<wml><% if (a<>b) %></wml>");
}

TEST_F(SwitchDocTypeTest, PublishingPutsThePlatformsDeclaration) {
  std::string text = "<?xml version=\"1.0\"?>\n<" + kEditing + ">\n<wml/>";
  std::string platform = kPublic, scratch;
  SwitchDocType(text, false, platform, scratch);
  EXPECT_EQ(text, "<?xml version=\"1.0\"?>\n<" + kPublic + ">\n<wml/>");
  std::string none, scratch2;
  SwitchDocType(text, false, none, scratch2);
  EXPECT_EQ(text, "<?xml version=\"1.0\"?>\n\n<wml/>");
}

TEST_F(SwitchDocTypeTest, SettingOffStopsBothDirections) {
  shell.app.profile.WriteProfileString("Settings", "DTDSwitching", "OFF");
  const std::string page = "<" + kPublic + "><wml/>";
  std::string text = page;
  std::string own, other = kEditing;
  SwitchDocType(text, true, own, other);
  EXPECT_EQ(text, page);
  SwitchDocType(text, false, own, other);
  EXPECT_EQ(text, page);
}

}  // namespace
