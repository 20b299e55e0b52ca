// The WML 1.1 element-attribute descriptions: their format, and that they describe exactly the DTD.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <map>
#include <set>

#include "ContentXml.h"

namespace tellmar::test {
namespace {

// Compares the installed attribute descriptions with the WML 1.1 DTD in both directions: what is
// described must be declared, and what is declared must be described, save for the core
// attributes, which have a section of their own. The fixture parses the description file anew for
// each test, and CheckDescription holds the format rules that core and element attributes share.
// FromDtd turns the DTD into maps of choices and defaults, in which the second test looks up each
// description it meets.
const std::set<std::string> kTypes = {"edit", "boolean", "enum", "editenum", "url", "color"};
const std::set<std::string> kCore = {"id", "class"};

// The text of the first child element of that name, as the settings reads give it.
std::string Child(xmlNode* node, const char* name) {
  // Only direct children are looked at, so asking an element for its help does not find the help
  // of an attribute nested in it. A missing child and an empty one both give empty text.
  for (xmlNode* c = node->children; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE && xmlStrEqual(c->name, BAD_CAST name)) return TextOf(c);
  }
  return {};
}

std::string Prop(xmlNode* node, const char* name) { return Attribute(node, name).value_or(""); }

struct Described {
  std::string type, values, help, defaultValue;
};

struct Declared {
  std::set<std::string> choices;  // of an enumeration; empty for other kinds
  std::string defaultValue;
};

using Elements = std::map<std::string, std::map<std::string, Declared>>;

// Elements and attributes as the WML 1.1 DTD declares them.
Elements FromDtd() {
  Elements elements;
  xmlDtd* dtd = xmlParseDTD(nullptr, BAD_CAST InstallPath("dtd/wml11.dtd").c_str());
  if (dtd == nullptr) return elements;
  for (xmlNode* n = dtd->children; n; n = n->next) {
    if (n->type != XML_ELEMENT_DECL) continue;
    auto* element = reinterpret_cast<xmlElement*>(n);
    auto& attributes = elements[reinterpret_cast<const char*>(element->name)];
    // The attributes of one element are chained through nexth; next would lead to the neighbouring
    // declarations of the DTD instead.
    for (xmlAttribute* a = element->attributes; a; a = a->nexth) {
      std::string name = reinterpret_cast<const char*>(a->name);
      // libxml2 keeps the prefix apart from the name, so xml:lang arrives as "xml" and "lang" and
      // is joined again to match the name in the descriptions.
      if (a->prefix) name = std::string(reinterpret_cast<const char*>(a->prefix)) + ":" + name;
      Declared& declared = attributes[name];
      for (xmlEnumeration* e = a->tree; e; e = e->next) {
        declared.choices.insert(reinterpret_cast<const char*>(e->name));
      }
      // Only a plain default counts. A #FIXED value also fills defaultValue but has another kind
      // in def, so it is left out and its description must give an empty default.
      if (a->defaultValue && a->def == XML_ATTRIBUTE_NONE) {
        declared.defaultValue = reinterpret_cast<const char*>(a->defaultValue);
      }
    }
  }
  xmlFreeDtd(dtd);
  return elements;
}

// Each item ends at a bar: "get|post|" gives get and post, while in "get|post" the last item has
// no bar and is dropped. Two bars in a row give an empty item.
std::set<std::string> Items(const std::string& values) {
  std::set<std::string> items;
  size_t start = 0;
  for (size_t bar; (bar = values.find('|', start)) != std::string::npos; start = bar + 1) {
    items.insert(values.substr(start, bar - start));
  }
  return items;
}

class AttributeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read as it stands, white space included, so that stray nodes show.
    doc_.reset(xmlReadFile(InstallPath("attributes/wml11.xml").c_str(), nullptr, XML_PARSE_NONET));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use root_
    // without a check.
    ASSERT_NE(doc_, nullptr);
    root_ = xmlDocGetRootElement(doc_.get());
    ASSERT_TRUE(xmlStrEqual(root_->name, BAD_CAST "properties"));
  }

  void CheckDescription(xmlNode* attribute, const std::string& where) {
    Described d{Child(attribute, "type"), Child(attribute, "values"), Child(attribute, "help"),
                Child(attribute, "default")};
    EXPECT_TRUE(kTypes.count(d.type)) << where << " type " << d.type;
    EXPECT_FALSE(d.help.empty()) << where;
    if (d.type == "enum" || d.type == "editenum") {
      // Without the closing bar Items would lose the last choice, so the format is checked before
      // the choices are trusted in comparisons.
      EXPECT_TRUE(d.values.ends_with('|')) << where;
      EXPECT_FALSE(Items(d.values).empty()) << where;
      EXPECT_FALSE(Items(d.values).count("")) << where;
    }
  }

  XmlDocPtr doc_;
  xmlNode* root_ = nullptr;
};

}  // namespace

TEST_F(AttributeFile, CoreAttributesAreTheOnlyNodesOfCoreattribs) {
  // Every child node there becomes a property row.
  std::set<std::string> names;
  for (xmlNode* n = root_->children; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE || !xmlStrEqual(n->name, BAD_CAST "coreattribs")) continue;
    for (xmlNode* c = n->children; c; c = c->next) {
      ASSERT_EQ(c->type, XML_ELEMENT_NODE) << "a non-element node in coreattribs";
      ASSERT_TRUE(xmlStrEqual(c->name, BAD_CAST "attribute"));
      CheckDescription(c, "core " + Child(c, "name"));
      names.insert(Child(c, "name"));
    }
  }
  EXPECT_EQ(names, kCore);
}

TEST_F(AttributeFile, DescribesExactlyWhatTheDtdDeclares) {
  Elements declared = FromDtd();
  // A DTD that cannot be read gives an empty map and stops the test here, before each element is
  // reported as undeclared.
  ASSERT_EQ(declared.size(), 35u) << "WML 1.1 has 35 elements";
  std::set<std::string> described;
  for (xmlNode* n = root_->children; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE || !xmlStrEqual(n->name, BAD_CAST "element")) continue;
    std::string name = Prop(n, "name");
    SCOPED_TRACE(name);
    EXPECT_TRUE(described.insert(name).second) << "described twice";
    EXPECT_FALSE(Prop(n, "descname").empty());
    EXPECT_FALSE(Child(n, "help").empty());
    auto element = declared.find(name);
    ASSERT_NE(element, declared.end()) << "not in the DTD";

    std::set<std::string> own;
    for (xmlNode* a = n->children; a; a = a->next) {
      if (a->type != XML_ELEMENT_NODE || !xmlStrEqual(a->name, BAD_CAST "attribute")) continue;
      std::string attr = Child(a, "name");
      CheckDescription(a, name + "/@" + attr);
      EXPECT_TRUE(own.insert(attr).second) << attr << " described twice";
      auto decl = element->second.find(attr);
      ASSERT_NE(decl, element->second.end()) << attr << " is not declared";
      EXPECT_EQ(Child(a, "default"), decl->second.defaultValue) << attr;
      const std::set<std::string>& choices = decl->second.choices;
      std::string type = Child(a, "type");
      // This case comes before the general one because true and false are an enumeration too. An
      // attribute with these two choices is described as boolean and its values list is not
      // compared.
      if (choices == std::set<std::string>{"true", "false"}) {
        EXPECT_EQ(type, "boolean") << attr;
      } else if (!choices.empty()) {
        EXPECT_EQ(type, "enum") << attr;
        EXPECT_EQ(Items(Child(a, "values")), choices) << attr;
      } else {
        // With no choices in the DTD, editenum is accepted: its values are checked for form only,
        // as there is no declared list to hold them against.
        EXPECT_TRUE(type != "enum" && type != "boolean") << attr << " takes free text";
      }
    }
    for (const auto& [attr, decl] : element->second) {
      // An element need not repeat id and class, which the core section describes; it may still do
      // so, and the loop above then checks them.
      if (!kCore.count(attr)) {
        EXPECT_TRUE(own.count(attr)) << attr << " is not described";
      }
    }
  }
  for (const auto& [name, attributes] : declared) {
    EXPECT_TRUE(described.count(name)) << name << " is not described";
  }
}

}  // namespace tellmar::test
