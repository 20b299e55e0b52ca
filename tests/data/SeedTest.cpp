// The machine-hive seed: its format, and that the catalogue it holds loads the way start-up reads it.
#include <gtest/gtest.h>
#include <tidy/tidy.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "ContentXml.h"
#include "Hive.h"

namespace tellmar::test {
namespace {

const char* const kCompany = "SOFTWARE\\Zorvek";

struct Seed {
  HiveKey root;
  std::vector<std::string> problems;
};

const Seed& TheSeed() {
  static const Seed seed = [] {
    Seed s;
    s.root = ReadHive(InstallPath("registry/HKEY_LOCAL_MACHINE.xml"), s.problems);
    return s;
  }();
  return seed;
}

const HiveKey& CatalogKey(const std::string& sub) {
  static const HiveKey empty;
  const HiveKey* key = TheSeed().root.Key(std::string(kCompany) + "\\" + sub);
  return key ? *key : empty;
}

struct Platform {
  const HiveKey* key;
  std::string parentId;  // empty for a top-level platform
};

// Every platform below Platforms, parents before their children.
std::vector<Platform> AllPlatforms() {
  std::vector<Platform> list;
  std::function<void(const HiveKey&, const std::string&)> walk = [&](const HiveKey& key, const std::string& parent) {
    for (const HiveKey& sub : key.keys) {
      list.push_back({&sub, parent});
      walk(sub, sub.Text("PlatformID"));
    }
  };
  walk(CatalogKey("Platforms"), "");
  return list;
}

// Transformers below Publishers or Importers, at any depth, by platform id.
std::map<std::string, const HiveKey*> Transformers(const std::string& kind) {
  std::map<std::string, const HiveKey*> map;
  std::function<void(const HiveKey&)> walk = [&](const HiveKey& key) {
    for (const HiveKey& sub : key.keys) {
      if (sub.Value("PlatformID") && sub.Value("DefaultExtension") && sub.Value("XSLTemplate") &&
          sub.Value("DisplayName")) {
        map[sub.Text("PlatformID")] = &sub;
      }
      walk(sub);
    }
  };
  walk(CatalogKey("Transformers\\" + kind));
  return map;
}

// The transformer lookup: the exact id, then each parent id.
const HiveKey* FindTransformer(const std::map<std::string, const HiveKey*>& map, std::string id) {
  while (!id.empty()) {
    auto found = map.find(id);
    if (found != map.end()) return found->second;
    size_t cut = id.rfind('|');
    id = cut == std::string::npos ? "" : id.substr(0, cut);
  }
  return nullptr;
}

// Simulators of every family, at any depth below the family's key.
std::vector<const HiveKey*> Simulators() {
  std::vector<const HiveKey*> list;
  std::function<void(const HiveKey&)> walk = [&](const HiveKey& key) {
    for (const HiveKey& sub : key.keys) {
      list.push_back(&sub);
      walk(sub);
    }
  };
  for (const Platform& p : AllPlatforms()) {
    if (!p.parentId.empty()) continue;
    if (const HiveKey* family = CatalogKey("Simulators").Key(p.key->Text("PlatformID"))) {
      walk(*family);
    }
  }
  return list;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// The declaration a page's text holds, as the DOCTYPE switching finds it:
// from "!DOCTYPE" up to the first '[' or '>'.
std::string DoctypeOf(const std::string& text) {
  size_t start = text.find("<!DOCTYPE");
  if (start == std::string::npos) return {};
  size_t end = text.find_first_of("[>", start);
  return text.substr(start + 1, end - start - 1);
}

bool IsDecimal(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

TEST(Seed, IsAHiveFileWithTheCatalogueKeys) {
  const Seed& seed = TheSeed();
  for (const std::string& problem : seed.problems) ADD_FAILURE() << problem;
  for (const char* key :
       {"Platforms", "Transformers\\Publishers", "Transformers\\Importers", "Simulators", "Tellmar"}) {
    EXPECT_NE(seed.root.Key(std::string(kCompany) + "\\" + key), nullptr) << key;
  }
}

TEST(Seed, PlatformsHoldTheValuesTheCatalogueRequires) {
  std::set<std::string> ids;
  for (const Platform& p : AllPlatforms()) {
    const HiveKey& key = *p.key;
    SCOPED_TRACE(key.name);
    ASSERT_NE(key.Value("DisplayName"), nullptr);
    ASSERT_NE(key.Value("PlatformID"), nullptr);
    ASSERT_NE(key.Value("PlatformUI"), nullptr);
    EXPECT_FALSE(key.Text("DisplayName").empty());
    EXPECT_EQ(key.Value("PlatformUI")->type, "REG_DWORD");
    for (const HiveValue& value : key.values) {
      if (value.name != "PlatformUI") {
        EXPECT_EQ(value.type, "REG_SZ") << value.name;
      }
      EXPECT_LE(value.data.size(), 259u) << value.name << " is cut when read";
    }
    // A child is found under its parent by the parent's id, '|', one more segment.
    std::string id = key.Text("PlatformID");
    if (p.parentId.empty()) {
      EXPECT_EQ(id.find('|'), std::string::npos);
      EXPECT_EQ(key.name.starts_with('~'), id.starts_with('~')) << "hidden platforms keep '~'";
    } else {
      ASSERT_TRUE(id.starts_with(p.parentId + "|")) << id;
      EXPECT_EQ(id.find('|', p.parentId.size() + 1), std::string::npos) << id;
    }
    EXPECT_TRUE(ids.insert(id).second) << id << " twice";
  }
  EXPECT_EQ(ids, (std::set<std::string>{"~alldevices:1.0", "~designwindow:1.0", "wap:1.1", "wap:1.1|openwave:3.1",
                                        "wap:1.1|nokia:1.0", "wap:1.1|generic:1.0"}));
}

TEST(Seed, PagePlatformsDescribeTheirPages) {
  std::set<std::string> simulatorNames;
  for (const HiveKey* sim : Simulators()) simulatorNames.insert(sim->Text("DisplayName"));

  int pagePlatforms = 0;
  for (const Platform& p : AllPlatforms()) {
    const HiveKey& key = *p.key;
    if (key.Text("DocumentElement") != "wml") continue;
    SCOPED_TRACE(key.Text("PlatformID"));
    ++pagePlatforms;
    for (const char* name :
         {"EntityDTD", "AttributeFile", "NewPageTemplate", "DOCTYPE", "FileFilter", "DefaultImageExtension"}) {
      EXPECT_FALSE(key.Text(name).empty()) << name;
    }
    // Publishing puts this text back in place of the editing DOCTYPE, so it
    // must be the declaration a page of the platform starts with.
    std::string templateText = ReadFile(InstallPath(key.Text("NewPageTemplate")));
    EXPECT_EQ(DoctypeOf(templateText), key.Text("DOCTYPE"));
    EXPECT_TRUE(key.Text("DOCTYPE").starts_with("!DOCTYPE wml "));

    for (const std::string& ext : Split(key.Text("DefaultImageExtension"), ';')) {
      EXPECT_TRUE(ext.size() > 1 && ext[0] == '.') << ext;
    }
    std::string depth = key.Text("DefaultImageDepth");
    EXPECT_TRUE(depth.empty() || IsDecimal(depth)) << depth;

    // Description|pattern pairs; the program appends more pairs after a '|'.
    auto filter = Split(key.Text("FileFilter"), '|');
    EXPECT_EQ(filter.size(), 2u) << key.Text("FileFilter");

    if (key.Value("DefaultSimulator")) {
      EXPECT_TRUE(simulatorNames.count(key.Text("DefaultSimulator"))) << "no such simulator";
    }
  }
  EXPECT_EQ(pagePlatforms, 5);
}

TEST(Seed, BuiltInDeviceTemplatesComeFromThePlatforms) {
  // As the template list is built: the all-devices platform itself, and the
  // shown children of every other top-level platform.
  std::set<std::pair<std::string, bool>> templates;
  for (const Platform& p : AllPlatforms()) {
    const HiveKey& key = *p.key;
    std::string shown = key.Text("ShowInDevNodeList");
    bool listed = SameName(shown, "yes") || SameName(shown, "true");
    std::string id = key.Text("PlatformID");
    if (p.parentId.empty() && SameName(id, "~alldevices:1.0") && listed) {
      templates.insert({id, true});
    } else if (!p.parentId.empty() && p.parentId.find('|') == std::string::npos && listed) {
      templates.insert({id, false});
    }
  }
  EXPECT_EQ(templates, (std::set<std::pair<std::string, bool>>{{"~alldevices:1.0", true},
                                                               {"wap:1.1|openwave:3.1", false},
                                                               {"wap:1.1|nokia:1.0", false},
                                                               {"wap:1.1|generic:1.0", false}}));
}

TEST(Seed, EveryPagePlatformFindsAPublisherAndAnImporter) {
  auto publishers = Transformers("Publishers");
  auto importers = Transformers("Importers");
  for (const auto* map : {&publishers, &importers}) {
    ASSERT_FALSE(map->empty());
    for (const auto& [id, key] : *map) {
      SCOPED_TRACE(id);
      EXPECT_TRUE(key->Text("DefaultExtension").starts_with('.'));
      SheetPtr sheet = LoadSheet(InstallPath(key->Text("XSLTemplate")));
      ASSERT_NE(sheet, nullptr) << "a sheet that does not compile drops its transformer";
      XmlDocPtr doc(xmlReadFile(InstallPath(key->Text("XSLTemplate")).c_str(), nullptr, XML_PARSE_NONET));
      ASSERT_NE(doc, nullptr);
      xmlNode* top = xmlDocGetRootElement(doc.get());
      bool hasOutput = false;
      for (xmlNode* child = top->children; child; child = child->next) {
        hasOutput |= child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, BAD_CAST "output");
      }
      EXPECT_TRUE(hasOutput) << "DTD switching rewrites /xsl:stylesheet/xsl:output";
    }
  }
  for (const Platform& p : AllPlatforms()) {
    std::string id = p.key->Text("PlatformID");
    EXPECT_NE(FindTransformer(publishers, id), nullptr) << id;
    EXPECT_NE(FindTransformer(importers, id), nullptr) << id;
  }
  // The design view's pair is found by its exact id only, and its sheets are its own.
  ASSERT_TRUE(publishers.count("~designwindow:1.0") && importers.count("~designwindow:1.0"));
  EXPECT_NE(publishers["~designwindow:1.0"]->Text("XSLTemplate"), importers["~designwindow:1.0"]->Text("XSLTemplate"));
  // New pages of the all-devices node are named with the extension of its publisher.
  ASSERT_TRUE(publishers.count("~alldevices:1.0"));
  EXPECT_EQ(publishers["~alldevices:1.0"]->Text("DefaultExtension"), ".all");
  EXPECT_EQ(FindTransformer(publishers, "wap:1.1|nokia:1.0")->Text("DefaultExtension"), ".wml");
}

TEST(Seed, SimulatorsServeTheWapFamily) {
  std::set<std::string> ids;
  for (const Platform& p : AllPlatforms()) ids.insert(p.key->Text("PlatformID"));

  std::set<std::string> progIds, platforms;
  for (const HiveKey* sim : Simulators()) {
    SCOPED_TRACE(sim->name);
    for (const char* name : {"DisplayName", "PlatformID", "ParameterFile", "ObjectName", "Manufacturer"}) {
      EXPECT_FALSE(sim->Text(name).empty()) << name;
    }
    EXPECT_TRUE(ids.count(sim->Text("PlatformID"))) << "simulates no platform of the catalogue";
    // Skins arrive with the simulators; the seed names where they will be.
    EXPECT_TRUE(sim->Text("ParameterFile").starts_with("skins/"));
    progIds.insert(sim->Text("ObjectName"));
    platforms.insert(sim->Text("PlatformID"));
  }
  EXPECT_EQ(progIds, (std::set<std::string>{"Zorvek.Simulator.Openwave.1", "Zorvek.Simulator.Nokia.1"}));
  // The New Project wizard offers a simulator per phone family.
  EXPECT_EQ(platforms, (std::set<std::string>{"wap:1.1|openwave:3.1", "wap:1.1|nokia:1.0"}));
}

TEST(Seed, NamesOnlyFilesThatExist) {
  const std::set<std::string> pathValues = {"EntityDTD",      "AttributeFile", "NewPageTemplate", "XSLTemplate",
                                            "TidyConfigFile", "TidyErrorFile", "ParameterFile"};
  int checked = 0;
  std::function<void(const HiveKey&, const std::string&)> walk = [&](const HiveKey& key, const std::string& path) {
    for (const HiveValue& value : key.values) {
      if (!pathValues.count(value.name) || value.data.empty()) continue;
      SCOPED_TRACE(path + " " + value.name);
      // Relative to the install folder, in our own separators, never climbing out of it.
      EXPECT_FALSE(value.data.starts_with('/'));
      EXPECT_EQ(value.data.find('\\'), std::string::npos);
      EXPECT_EQ(value.data.find(".."), std::string::npos);
      if (value.name == "ParameterFile") continue;  // skins come with the simulators
      EXPECT_TRUE(std::filesystem::is_regular_file(InstallPath(value.data))) << value.data;
      ++checked;
    }
    for (const HiveKey& sub : key.keys) walk(sub, path + "\\" + sub.name);
  };
  walk(TheSeed().root, "");
  EXPECT_GE(checked, 20);
}

TEST(Seed, MachineProfileNamesTheTidySettings) {
  const HiveKey* profile = TheSeed().root.Key("SOFTWARE\\Zorvek\\Tellmar");
  ASSERT_NE(profile, nullptr);
  EXPECT_NE(profile->Key("Device Node Templates"), nullptr);
  const HiveKey* settings = profile->Key("Settings");
  ASSERT_NE(settings, nullptr);
  // No error file: the install folder is not a place to write to.
  EXPECT_EQ(settings->Text("TidyErrorFile"), "");

  // Start-up ends when HTML Tidy refuses its configuration.
  TidyDoc tidy = tidyCreate();
  int result = tidyLoadConfig(tidy, InstallPath(settings->Text("TidyConfigFile")).c_str());
  EXPECT_EQ(result, 0);
  EXPECT_EQ(tidyConfigErrorCount(tidy), 0u);
  EXPECT_TRUE(tidyOptGetBool(tidy, TidyXhtmlOut));
  EXPECT_FALSE(tidyOptGetBool(tidy, TidyDropPropAttrs));
  tidyRelease(tidy);
}

}  // namespace tellmar::test
