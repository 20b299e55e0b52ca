/*
 * Checks the typed settings layer: reading and writing strings, numbers and flags by section and
 * key. The fixture loads its document from a file in a temporary folder, because a write normally
 * goes straight on to that file, and many tests compare what the document answers with what the
 * file holds. Turning auto-save off separates the two, and IsModified then tells whether they
 * differ. Several tests depend on the order of their steps, since each write builds on the tree
 * the previous one left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "model/support/XmlSettingsDocument.h"

using tellmar::testing::ReadAll;
using tellmar::testing::TempDir;
using tellmar::xml::Node;
using tellmar::xml::NodeType;

namespace {

class SettingsDoc : public ::testing::Test {
 protected:
  // Loads `xml` from a file of the test's folder.
  void LoadText(const std::string& xml) {
    path = dir.Write("settings.xml", xml);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(doc.LoadFile(path, FALSE), S_OK);
  }
  // The element names below `node`, in order, joined by blanks.
  static std::string ChildNames(const Node& node) {
    std::string names;
    for (Node child = node.FirstChild(); child; child = child.NextSibling()) {
      names += (names.empty() ? "" : " ") + child.Name();
    }
    return names;
  }

  // Members are destroyed in reverse order, so the document goes before its folder.
  TempDir dir{"settings"};
  std::string path;
  CXmlSettingsDocument doc;
};

// Only yes and true count as true, in any case; 1, on, an empty value and true with a trailing
// blank are false. Numbers skip leading blanks and stop at the first character that does not fit,
// so "  -42abc" gives -42 and x9 gives 0, not the default 5. Values too large for an int are
// clamped to its limits.
TEST_F(SettingsDoc, TypedReadsFollowTheStoredText) {
  LoadText(
      "<Properties><S>"
      "<T1>yes</T1><T2>TRUE</T2><T3>yEs</T3><F1>1</F1><F2>on</F2><F3></F3><F4>true </F4>"
      "<N1>  -42abc</N1><N2>+7</N2><N3>x9</N3><N4>99999999999</N4><N5>-99999999999</N5>"
      "</S></Properties>");
  // Each group is asked with the opposite default, so a default returned by mistake cannot pass
  // for the stored value.
  for (const char* key : {"T1", "T2", "T3"}) EXPECT_TRUE(doc.GetBool("S", key, FALSE)) << key;
  for (const char* key : {"F1", "F2", "F3", "F4"}) EXPECT_FALSE(doc.GetBool("S", key, TRUE)) << key;
  EXPECT_EQ(doc.GetInt("S", "N1", 5), -42);
  EXPECT_EQ(doc.GetInt("S", "N2", 5), 7);
  EXPECT_EQ(doc.GetInt("S", "N3", 5), 0);
  EXPECT_EQ(doc.GetInt("S", "N4", 5), 2147483647);
  // Written as a difference because 2147483648 does not fit an int, so its negation would not be
  // an int constant.
  EXPECT_EQ(doc.GetInt("S", "N5", 5), -2147483647 - 1);

  // Missing values, sections and differently cased names give the default.
  EXPECT_EQ(doc.GetString("S", "Missing", "d"), "d");
  EXPECT_EQ(doc.GetString("Nope", "T1", "d"), "d");
  EXPECT_EQ(doc.GetString("s", "T1", "d"), "d");
  EXPECT_EQ(doc.GetInt("S", "Missing", -3), -3);
  EXPECT_TRUE(doc.GetBool("S", "Missing", TRUE));
  EXPECT_FALSE(doc.GetBool("S", "Missing", FALSE));
  // A value directly below any element.
  Node section;
  ASSERT_EQ(doc.FindChild(doc.GetRootElement(), "S", section), S_OK);
  EXPECT_EQ(doc.GetValueString(section, "T1", "d"), "yes");
  EXPECT_EQ(doc.GetValueInt(section, "N2", 0), 7);
  EXPECT_TRUE(doc.GetValueBool(section, "T2", FALSE));
  EXPECT_EQ(doc.GetValueString(Node(), "T1", "d"), "d");
}

// With nothing loaded the readers ignore the default and give an empty string, 0 or FALSE, unlike
// a missing key in a loaded document. Writers answer OLE_E_BLANK and must not bring the missing
// file into being.
TEST_F(SettingsDoc, NothingLoadedReadsEmptyAndRefusesWrites) {
  EXPECT_EQ(doc.LoadFile(dir / "missing.xml", FALSE), S_FALSE);
  EXPECT_EQ(doc.GetString("S", "K", "default"), "");
  EXPECT_EQ(doc.GetInt("S", "K", 12), 0);
  EXPECT_FALSE(doc.GetBool("S", "K", TRUE));
  EXPECT_EQ(doc.GetChildString(Node(), "S", "K", "default"), "");
  EXPECT_EQ(doc.SetString("S", "K", "v"), OLE_E_BLANK);
  EXPECT_EQ(doc.SetInt("S", "K", 1), OLE_E_BLANK);
  EXPECT_EQ(doc.SetBool("S", "K", TRUE), OLE_E_BLANK);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.xml"));
}

TEST_F(SettingsDoc, WritesCreateSectionAndValueAsLastChildrenAndUseTheFirstOfTwins) {
  LoadText("<Properties><A/><S><K>old</K></S><S><K>twin</K></S></Properties>");
  ASSERT_EQ(doc.SetString("New", "Key", "v"), S_OK);
  EXPECT_EQ(ChildNames(doc.GetRootElement()), "A S S New");
  ASSERT_EQ(doc.SetString("S", "K", "changed"), S_OK);
  EXPECT_EQ(doc.GetString("S", "K", ""), "changed");
  // Steps from A over the first S to the second, which the write must have left alone.
  Node second = doc.GetRootElement().FirstChild().NextSibling().NextSibling();
  EXPECT_EQ(doc.GetValueString(second, "K", ""), "twin");
  // A key differing only in case is another element.
  ASSERT_EQ(doc.SetString("S", "k", "lower"), S_OK);
  Node first;
  ASSERT_EQ(doc.FindChild(doc.GetRootElement(), "S", first), S_OK);
  EXPECT_EQ(ChildNames(first), "K k");
  EXPECT_EQ(doc.GetString("S", "K", ""), "changed");

  ASSERT_EQ(doc.SetInt("Numbers", "Neg", -17), S_OK);
  ASSERT_EQ(doc.SetBool("Flags", "On", TRUE), S_OK);
  ASSERT_EQ(doc.SetBool("Flags", "Off", FALSE), S_OK);
  const std::string saved = ReadAll(path);
  EXPECT_NE(saved.find("<Neg>-17</Neg>"), std::string::npos) << saved;
  // The two values stand side by side without a blank, in the order they were written.
  EXPECT_NE(saved.find("<On>true</On><Off>false</Off>"), std::string::npos) << saved;
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(SettingsDoc, AutoSaveWritesTheFileOnEveryWriteAndOffOnlyMarksModified) {
  LoadText("<Properties/>");
  ASSERT_EQ(doc.SetString("S", "K", "v"), S_OK);
  // With the file gone, its return proves that the next write saved although the value is the
  // same.
  std::filesystem::remove(path);
  ASSERT_EQ(doc.SetString("S", "K", "v"), S_OK);  // unchanged, saved all the same
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(doc.IsModified());

  doc.SetAutoSave(false);
  // From here on the file must stay as it is until Save is called, while the document already
  // holds the new value.
  const std::string before = ReadAll(path);
  ASSERT_EQ(doc.SetString("S", "K", "w"), S_OK);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(ReadAll(path), before);
  ASSERT_EQ(doc.Save(), S_OK);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_NE(ReadAll(path).find("<K>w</K>"), std::string::npos);

  Node added;
  ASSERT_EQ(doc.AddChild(doc.GetRootElement(), NodeType::Element, "Extra", added), S_OK);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(ReadAll(path).find("Extra"), std::string::npos);  // node creation does not save
}

// A refused write changes nothing, neither the value, the file nor the tree. A save that fails is
// different: the new value stays in memory and the document stays modified.
TEST_F(SettingsDoc, AFailedWriteIsNeverReportedAsDone) {
  LoadText("<Properties><S><K>kept</K></S></Properties>");
  const std::string before = ReadAll(path);

  // Texts an XML file cannot hold, names an element cannot have.
  EXPECT_EQ(doc.SetString("S", "K", std::string("a\x01z")), E_INVALIDARG);
  EXPECT_EQ(doc.SetString("S", "K", std::string("\xC3(")), E_INVALIDARG);
  EXPECT_EQ(doc.SetString("S", "K", std::string("\xED\xA0\x80")), E_INVALIDARG);  // a surrogate
  // A blank cannot stand in an element name, and in the next line a digit cannot begin one.
  EXPECT_EQ(doc.SetString("Two Words", "K", "v"), E_INVALIDARG);
  EXPECT_EQ(doc.SetString("S", "1st", "v"), E_INVALIDARG);
  EXPECT_EQ(doc.GetString("S", "K", ""), "kept");
  EXPECT_EQ(ReadAll(path), before);
  // A section created before its name or key was checked would show up here.
  EXPECT_EQ(ChildNames(doc.GetRootElement()), "S");
  // Tab, line breaks and characters beyond ASCII are legal text and must be accepted.
  EXPECT_EQ(doc.SetString("S", "K", "tab\tline\r\nend \xE2\x82\xAC"), S_OK);

  // A save that fails is the write's result, and the change stays unsaved.
  std::filesystem::remove_all(dir.path());
  EXPECT_TRUE(FAILED(doc.SetString("S", "K", "lost")));
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(SettingsDoc, CreateNewFileWritesDeclarationAndEmptyRootAtOnce) {
  const std::string target = dir / "new.xml";
  ASSERT_EQ(doc.CreateNewFile(target), S_OK);
  EXPECT_EQ(doc.GetRootName(), "Properties");
  EXPECT_FALSE(doc.IsModified());
  const std::string saved = ReadAll(target);
  // rfind from position 0 can only match at the very start, so the declaration must come first in
  // the file.
  EXPECT_EQ(saved.rfind("<?xml version='1.0'?>", 0), 0u) << saved;
  EXPECT_NE(saved.find("<Properties/>"), std::string::npos) << saved;

  CXmlSettingsDocument reread;
  ASSERT_EQ(reread.LoadFile(target, FALSE), S_OK);
  EXPECT_EQ(reread.GetRootName(), "Properties");

  // Auto-save off: created, not written; another root name.
  CXmlSettingsDocument quiet;
  quiet.SetAutoSave(false);
  // The source names where a later save would go, and the second argument replaces the usual root
  // name Properties.
  ASSERT_EQ(quiet.CreateNew(XmlSource(dir / "quiet.xml"), "Project"), S_OK);
  EXPECT_EQ(quiet.GetRootName(), "Project");
  EXPECT_TRUE(quiet.IsModified());
  EXPECT_FALSE(std::filesystem::exists(dir / "quiet.xml"));

  // A new document that cannot be saved is no document at all.
  CXmlSettingsDocument nowhere;
  EXPECT_TRUE(FAILED(nowhere.CreateNewFile(dir / "no/such/folder.xml")));
  // The failed save must take the half-made document with it, or later writes would go to one that
  // has no file.
  EXPECT_FALSE(nowhere.IsCreated());
  EXPECT_FALSE(nowhere.IsRootLoaded());
}

TEST_F(SettingsDoc, FindAndAddChildWorkOnAnyNodeKind) {
  LoadText("<Properties><!--c--><K a='1'>v</K></Properties>");
  Node found;
  EXPECT_EQ(doc.FindChild(doc.GetRootElement(), "#comment", found), S_OK);
  EXPECT_EQ(found.Type(), NodeType::Comment);
  // Holds a known node, so the failed searches below can be seen to leave the output as it was.
  Node untouched = found;
  EXPECT_EQ(doc.FindChild(doc.GetRootElement(), "k", untouched), S_FALSE);
  EXPECT_EQ(untouched, found);
  EXPECT_EQ(doc.FindChild(Node(), "K", untouched), S_FALSE);

  Node k;
  ASSERT_EQ(doc.FindChild(doc.GetRootElement(), "K", k), S_OK);
  EXPECT_EQ(doc.GetAttributeString(k, "a", "d"), "1");
  EXPECT_EQ(doc.GetAttributeString(k, "b", "d"), "d");

  Node pi;
  ASSERT_EQ(doc.AddChild(k, NodeType::ProcessingInstruction, "target", pi), S_OK);
  EXPECT_EQ(pi.Parent(), k);
  // Attributes are not children in the DOM, so this kind is refused.
  EXPECT_EQ(doc.AddChild(k, NodeType::Attribute, "x", pi), E_INVALIDARG);
  // The document holds one element only.
  Node second;
  // A null parent stands for the document itself, which already has its root.
  EXPECT_TRUE(FAILED(doc.AddChild(Node(), NodeType::Element, "Second", second)));
  EXPECT_TRUE(second.IsNull());
}

}  // namespace
