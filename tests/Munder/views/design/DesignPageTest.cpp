// What a design page holds and how it looks: the marks the editing rules read, the HTML and CSS the component lays out, script pictures, HTML Tidy's part.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "../../../platform/htmledit/layout/RenderSupport.h"
#include "DesignWorld.h"
#include "views/MunderView.h"

namespace tellmar::test {
namespace {

using htmledit::Element;
using htmledit::ElementPtr;

const auto* const kFonts = ::testing::AddGlobalTestEnvironment(new layout_test::TestFonts);

std::string Fixture(const std::string& name) {
  return testing::ReadAll(std::string(TELLMAR_FIXTURES_DIR) + "/" + name);
}

const char* const kCorpus[] = {"wml11.wml",      "wml13.wml", "sample.wml", "extensions.wml", "comments.wml",
                               "characters.wml", "asp.wml",   "php.wml",    "cfml.wml"};

void ForEachElement(const Element& element, const std::function<void(const Element&)>& visit) {
  visit(element);
  for (const auto& child : element.Children()) {
    if (const Element* e = child->AsElement()) ForEachElement(*e, visit);
  }
}

bool Within(const std::set<std::string>& allowed, const std::string& value) { return allowed.count(value) != 0; }

// Only the HTML the design CSS and the component know: these elements,
// attributes, classes and ids, nothing else.
TEST(DesignPage, UsesOnlyTheHtmlTheComponentLaysOut) {
  const std::set<std::string> elements = {"html", "head", "base", "title", "style", "body", "div",
                                          "span", "p",    "pre",  "br",    "img",   "em",   "strong",
                                          "b",    "i",    "u",    "big",   "small"};
  const std::set<std::string> classes = {
      "w-head", "w-template", "i-wml-card", "w-lbl",    "w-cardhead",  "w-body",   "w-do",      "w-onevent",  "w-timer",
      "w-hide", "w-a",        "w-anchor",   "w-select", "w-optgroup",  "w-option", "w-input",   "w-fieldset", "w-table",
      "w-tr",   "w-td",       "w-comment",  "w-script", "w-scriptimg", "w-pi",     "w-unknown", "w-nowrap"};
  const std::set<std::string> ids = {"i-iml-editablearea", "i-wml-card", "i-wml-template"};
  const std::set<std::string> imageAttributes = {"src", "alt", "width", "height", "align", "vspace", "hspace"};
  for (const char* file : kCorpus) {
    SCOPED_TRACE(file);
    auto page = DesignWorld::Get().Open(Fixture(file));
    ASSERT_TRUE(page);
    DesignSession view(*page);
    ASSERT_TRUE(view.Load()) << view.Failure();
    ForEachElement(*view.doc().DocumentElement(), [&](const Element& el) {
      const std::string& tag = el.LocalName();
      EXPECT_TRUE(Within(elements, tag)) << tag;
      for (const auto& a : el.Attributes()) {
        const bool known = a.name == "class" || a.name == "id" || a.name == "atomicselection" ||
                           a.name == "contenteditable" || a.name.starts_with("data-wml") ||
                           a.name.starts_with("data-w-") || (tag == "p" && a.name == "align") ||
                           (tag == "img" && Within(imageAttributes, a.name)) || (tag == "base" && a.name == "href") ||
                           (tag == "style" && a.name == "type");
        EXPECT_TRUE(known) << tag << "@" << a.name;
      }
      std::string classList = el.ClassName() + " ";
      for (std::size_t at = 0, next; (next = classList.find(' ', at)) != std::string::npos; at = next + 1) {
        if (next > at) {
          EXPECT_TRUE(Within(classes, classList.substr(at, next - at))) << classList;
        }
      }
      if (el.HasAttribute("id")) {
        EXPECT_TRUE(Within(ids, el.Id())) << el.Id();
      }
      if (el.HasAttribute("atomicselection")) {
        const std::string v = *el.GetAttribute("atomicselection");
        EXPECT_TRUE(v == "master" || v == "slave") << v;
      }
    });
  }
}

// The design CSS stays inside what the component's style reader takes:
// simple selectors (tag, class, tag.class, id, comma groups) and the
// properties it lays out.
TEST(DesignPage, CssIsTheSubsetTheComponentReads) {
  const std::set<std::string> properties = {
      "display",   "margin",      "padding",    "border",          "color",      "background-color", "font-family",
      "font-size", "font-weight", "font-style", "text-decoration", "text-align", "white-space"};
  auto page = DesignWorld::Get().Open(Fixture("sample.wml"));
  ASSERT_TRUE(page);
  DesignSession view(*page);
  ASSERT_TRUE(view.Load());
  const auto styles = view.doc().ElementsByTagName("style");
  ASSERT_EQ(styles.size(), 1u);
  std::string css = styles[0]->InnerHtml();
  css.erase(std::remove(css.begin(), css.end(), '\n'), css.end());
  int rules = 0;
  for (std::size_t at = 0, open; (open = css.find('{', at)) != std::string::npos; at = css.find('}', open) + 1) {
    const std::string selectors = css.substr(at, open - at);
    EXPECT_EQ(selectors.find_first_of(">+~:[@*"), std::string::npos) << selectors;
    const std::string body = css.substr(open + 1, css.find('}', open) - open - 1);
    for (std::size_t d = 0; d < body.size();) {
      const std::size_t colon = body.find(':', d), semi = std::min(body.find(';', d), body.size());
      ASSERT_NE(colon, std::string::npos) << body;
      EXPECT_TRUE(Within(properties, body.substr(d, colon - d))) << body.substr(d, colon - d);
      EXPECT_EQ(body.substr(colon + 1, semi - colon - 1).find("!important"), std::string::npos);
      d = semi + 1;
    }
    ++rules;
  }
  EXPECT_GE(rules, 20);
  // The body has no background of its own: the read-only look sets bgcolor,
  // which a style sheet rule would hide.
  EXPECT_EQ(css.find("body{margin:6px;font-family:sans-serif;font-size:10pt;color:#000000}"), 0u) << css;
}

// The marks the design view's editing rules read, on the deck that holds
// every element: cards, the template, atomic units and their slaves, and a
// paragraph in every card.
TEST(DesignPage, CarriesTheMarksOfTheEditingRules) {
  auto page = DesignWorld::Get().Open(Fixture("sample.wml"));
  ASSERT_TRUE(page);
  DesignSession view(*page);
  ASSERT_TRUE(view.Load());
  const auto cards = view.doc().AllNamed("i-wml-card");
  ASSERT_EQ(cards.size(), 4u);
  for (const ElementPtr& card : cards) {
    EXPECT_EQ(card->ClassName(), "i-wml-card");
    EXPECT_EQ(card->GetAttribute("atomicselection").value_or(""), "master");
    EXPECT_FALSE(card->HasAttribute("contenteditable")) << "the card's paragraphs take typing";
    bool paragraph = false;
    ForEachElement(*card, [&](const Element& el) { paragraph |= el.LocalName() == "p"; });
    EXPECT_TRUE(paragraph) << "somewhere to type, and a first P for the caret";
  }
  const auto templates = view.doc().AllNamed("i-wml-template");
  ASSERT_EQ(templates.size(), 1u);
  EXPECT_FALSE(templates[0]->HasAttribute("atomicselection"));

  // Everything inside a unit but a card's body is its slave.
  int masters = 0;
  ForEachElement(*view.doc().Body(), [&](const Element& el) {
    if (el.GetAttribute("atomicselection").value_or("") != "master" || el.ClassName() == "i-wml-card") return;
    ++masters;
    EXPECT_EQ(el.GetAttribute("contenteditable").value_or(""), "false") << el.ClassName();
    ForEachElement(el, [&](const Element& inner) {
      if (&inner != &el) {
        EXPECT_EQ(inner.GetAttribute("atomicselection").value_or(""), "slave") << inner.ClassName();
      }
    });
  });
  EXPECT_EQ(masters, 5);  // the template's do, three links, the card-level do
  const auto body = view.doc().Body();
  EXPECT_EQ(body->Id(), "i-iml-editablearea");
  EXPECT_EQ(body->GetAttribute("contenteditable").value_or(""), "true");
}

// Every design page lays out: blocks for cards and paragraphs, nothing for
// hidden carriers, and all of it inside the page's width.
TEST(DesignPage, EveryPageLaysOut) {
  for (const char* file : kCorpus) {
    SCOPED_TRACE(file);
    auto page = DesignWorld::Get().Open(Fixture(file));
    ASSERT_TRUE(page);
    DesignSession view(*page, 320);
    ASSERT_TRUE(view.Load()) << view.Failure();
    EXPECT_GT(view.layout().ContentHeight(), 0);
    EXPECT_LE(view.layout().ContentWidth(), 320);
    ForEachElement(*view.doc().Body(), [&](const Element& el) {
      const auto box = view.editor().ElementClientRect(el);
      const bool hidden = el.HasClass("w-hide") || el.Id().starts_with("ZORVEKTELLMAR_");
      if (el.HasClass("i-wml-card") || el.LocalName() == "p") {
        EXPECT_GT(box.width, 0) << el.ClassName() << " " << el.LocalName();
        EXPECT_GT(box.height, 0) << el.ClassName() << " " << el.LocalName();
      }
      if (hidden) {
        EXPECT_EQ(box.height, 0) << el.ClassName();
      }
    });
  }
}

// A page of a device node reaches the design view through its platform's
// importer and the design publisher; the importer's result goes on as a tree.
// The design HTML is byte for byte what the importer's written result, parsed
// again, gives.
TEST(DesignPage, TheImportedPageNeedNotBeWrittenOut) {
  for (const char* file : kCorpus) {
    SCOPED_TRACE(file);
    auto page = DesignWorld::Get().Open(Fixture(file), Node::Wap);
    ASSERT_TRUE(page);
    ASSERT_FALSE(page->doc->IsCommonForm());
    CXmlDocument& xml = page->doc->GetXmlDocument();
    std::string before, after;
    ASSERT_EQ(xml.GetXml(before), S_OK);
    std::string html;
    ASSERT_TRUE(page->doc->TransformToDesignText(xml, html));
    // The importer reads the page's own document: it leaves it as it was.
    ASSERT_EQ(xml.GetXml(after), S_OK);
    EXPECT_EQ(after, before);

    CTransformerInfo* publisher = DesignWorld::Get().catalogue.GetPublishers().Find(kDesignWindowPlatform);
    ASSERT_NE(publisher, nullptr);
    const std::string folder = page->entry->GetParentPathWithSlash();
    CXmlDocument imported;
    ASSERT_EQ(page->doc->GetPlatformImporter()->Transform(xml, imported, folder), S_OK);
    std::string expected;
    ASSERT_EQ(publisher->GetTransform().TransformToText(imported, expected, folder), S_OK);
    EXPECT_EQ(html, expected);
  }
}

// Scripts show as their kind's picture; in a card's header only when the
// user setting asks for pictures. The deck is the same either way.
TEST(DesignPage, ScriptsShowAsPictures) {
  DesignWorld& world = DesignWorld::Get();
  for (const std::string setting : {"no", "yes"}) {
    SCOPED_TRACE(setting);
    world.SetUserSetting("CardScriptAttribsAsImages", setting);
    const std::string bytes = Fixture("asp.wml");
    auto page = world.Open(bytes);
    ASSERT_TRUE(page);
    DesignSession view(*page);
    ASSERT_TRUE(view.Load()) << view.Failure();
    const std::string& html = view.DesignText();
    const std::string picture = "file://" + world.installFolder + "/Images/g_asp.gif";
    EXPECT_NE(html.find("src=\"" + picture + "\""), std::string::npos);
    const std::size_t header = html.find("w-cardhead");
    const std::string headerText = html.substr(header, html.find("</div>", header) - header);
    if (setting == "yes") {
      EXPECT_NE(headerText.find("w-scriptimg"), std::string::npos) << headerText;
    } else {
      EXPECT_EQ(headerText.find("w-scriptimg"), std::string::npos) << headerText;
      EXPECT_NE(headerText.find("Card c \xE2\x80\x94 &lt;%= title %&gt;"), std::string::npos) << headerText;
    }
    const std::string markup = view.ReadBack();
    ASSERT_FALSE(markup.empty()) << view.Failure();
    ASSERT_TRUE(page->doc->SetMarkup(markup, nullptr, kMarkupEdit, FALSE));
    ASSERT_TRUE(page->doc->Save());
    EXPECT_EQ(testing::ReadAll(page->entry->GetFullPath()), bytes);
  }
}

// What the design settings of HTML Tidy keep as it stands, and what they
// change in ways the importer reads back.
TEST(DesignPage, TidyKeepsWhatTheImporterReads) {
  auto clean = [](const std::string& body) {
    std::string cleaned;
    EXPECT_EQ(DesignWorld::Get().Clean("<html><head><title>t</title></head><body>" + body + "</body></html>", cleaned),
              S_OK)
        << body;
    const std::size_t from = cleaned.find("<body>") + 6;
    return cleaned.substr(from, cleaned.find("</body>") - from);
  };
  struct Case {
    std::string html, cleaned;
  } cases[] = {
      // our attributes, repeated card ids, empty elements, nested formatting
      {"<div class=\"i-wml-card\" id=\"i-wml-card\" atomicselection=\"master\" data-wml=\"card\" "
       "data-wml-xml--lang=\"en\">"
       "<p data-w-placeholder=\"1\"></p><span class=\"w-hide\"></span></div><div id=\"i-wml-card\"><p><b><b>x</b></b>"
       "<big>a</big><small>b</small><u>c</u></p></div>",
       "<div class=\"i-wml-card\" id=\"i-wml-card\" atomicselection=\"master\" data-wml=\"card\" "
       "data-wml-xml--lang=\"en\"><p data-w-placeholder=\"1\"></p><span class=\"w-hide\"></span></div><div "
       "id=\"i-wml-card\"><p><b><b>x</b></b><big>a</big><small>b</small><u>c</u></p></div>"},
      // comments verbatim, values and URLs as written, pre untouched
      {"<p><!-- a\ttab\nand  two --><span data-wml-href=\"a b.wml?x=$(y)&amp;z\">x</span></p><pre>  a\n\tb  </pre>",
       "<p><!-- a\ttab\nand  two --><span data-wml-href=\"a b.wml?x=$(y)&amp;z\">x</span></p><pre>  a\n\tb  </pre>"},
      // a line break after every instruction; blank runs in text made one,
      // blanks at the edges of inline elements moved out; no-break spaces kept
      {"<p>a<?ZORVEKTELLMAR_CARET ?> b  c <b> d </b>&nbsp;e</p>",
       "<p>a<?ZORVEKTELLMAR_CARET ?>\n b c <b>d</b> &#160;e</p>"},
  };
  for (const auto& c : cases) EXPECT_EQ(clean(c.html), c.cleaned) << c.html;
}

// The view's read-only look, the body's bgcolor, shows through the design
// CSS: grey for "threedface", white for "window".
TEST(DesignPage, ReadOnlyLookShows) {
  auto page = DesignWorld::Get().Open(Fixture("sample.wml"));
  ASSERT_TRUE(page);
  DesignSession view(*page, 64);
  ASSERT_TRUE(view.Load());
  for (const auto& [colour, pixel] : {std::pair{"threedface", 0xf0f0f0u}, {"window", 0xffffffu}}) {
    view.doc().Body()->SetAttribute("bgcolor", colour);
    const layout_test::Surface picture = layout_test::Paint(view.layout(), 64, 64);
    const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(picture.get()));
    EXPECT_EQ(data[2 * cairo_image_surface_get_stride(picture.get()) / 4 + 2] & 0xffffffu, pixel) << colour;
  }
}

// The fonts the layout asks for, measured with fixed metrics.
class FontLog final : public htmledit::ITextBackend {
 public:
  htmledit::FontMetrics Metrics(const htmledit::FontSpec& font) override {
    Note(font);
    return fixed_.Metrics(font);
  }
  void Advances(const htmledit::FontSpec& font, std::string_view text, std::vector<float>& out) override {
    Note(font);
    fixed_.Advances(font, text, out);
  }
  void Draw(cairo_t* cr, const htmledit::FontSpec& font, std::string_view text, double x, double baseline,
            const htmledit::Rgba& color) override {
    Note(font);
    fixed_.Draw(cr, font, text, x, baseline, color);
  }
  std::vector<htmledit::FontSpec>* fonts = nullptr;

 private:
  void Note(const htmledit::FontSpec& font) {
    if (std::find(fonts->begin(), fonts->end(), font) == fonts->end()) fonts->push_back(font);
  }
  htmledit::FixedTextBackend fixed_;
};

// The fonts loaded ahead of a page's first layout are the ones that layout
// sets the first screen of a card in: the labels, the card's head, its text
// in bold and italic.
TEST(DesignPage, FirstScreenFontsAreTheOnesTheLayoutAsksFor) {
  auto page = DesignWorld::Get().Open(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
      "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n<wml><template><do type=\"prev\"><prev/></do></template>"
      "<card id=\"home\" title=\"Home\"><p>Hello <b>bold</b> <i>italic</i> <a "
      "href=\"#home\">link</a></p></card></wml>");
  ASSERT_TRUE(page);
  std::vector<htmledit::FontSpec> asked;
  auto log = std::make_unique<FontLog>();
  log->fonts = &asked;
  DesignSession view(*page, 360, std::move(log));
  ASSERT_TRUE(view.Load()) << view.Failure();
  (void)layout_test::Paint(view.layout(), 360, 200);
  const std::vector<htmledit::FontSpec> loaded = CMunderView::FirstScreenFonts();
  auto show = [](const std::vector<htmledit::FontSpec>& fonts) {
    std::string out;
    for (const auto& f : fonts) {
      out += f.family + " " + std::to_string(f.sizePx) + (f.bold ? " bold" : "") + (f.italic ? " italic" : "") + "; ";
    }
    return out;
  };
  EXPECT_EQ(loaded.size(), asked.size()) << "loaded: " << show(loaded) << "\nasked: " << show(asked);
  for (const auto& font : loaded) {
    EXPECT_NE(std::find(asked.begin(), asked.end(), font), asked.end()) << "never asked for: " << show({font});
  }
}

// The sample project's home page as the design view shows it, under the
// tests' fonts.
TEST(DesignPage, SamplePageLooksAsDrawn) {
  DesignWorld& world = DesignWorld::Get();
  const std::string folder = world.installFolder + "/Sample/All Devices";
  auto page = world.Open(testing::ReadAll(folder + "/index.all"), Node::AllDevices, "index.all");
  ASSERT_TRUE(page);
  DesignSession view(*page, 360, htmledit::MakePangoTextBackend());
  ASSERT_TRUE(view.Load()) << view.Failure();
  // As the view does after loading: the base is the page's folder.
  view.doc().ElementsByTagName("base").front()->SetAttribute("href", "file://" + folder + "/");
  view.layout().SetImageFolders({folder, world.installFolder + "/Images"});
  const int height = std::min(view.layout().ContentHeight() + 8, 600);
  layout_test::ExpectLooksLike(layout_test::Paint(view.layout(), 360, height).get(),
                               std::string(TELLMAR_FIXTURES_DIR) + "/sample-index.design.png");
}

}  // namespace
}  // namespace tellmar::test
