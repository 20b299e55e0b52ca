// The HTML Tidy component: messy HTML in, XHTML that parses as XML out; failures as
// failures; messages only where the error file says.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ComponentServers.h"
#include "com/Bstr.h"
#include "com/InterfaceLayout.h"
#include "htmltidy/HtmlTidy.h"

using tellmar::com::Bstr;
using tellmar::com::ComPtr;
using tellmar::test::ReadBytes;
using tellmar::test::WriteBytes;

namespace {

const std::string kDesignConfig = TELLMAR_SOURCE_DIR "/data/tidy/design.cfg";

// The document `text` makes as XML without a DTD or the network; NULL when it does not parse.
xmlDocPtr ParseXml(const std::string& text) {
  return xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}

// The text content of the whole document.
std::string TextOf(xmlDocPtr doc) {
  xmlChar* content = xmlNodeGetContent(xmlDocGetRootElement(doc));
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

class HtmlTidy : public tellmar::test::ComponentServers {
 protected:
  void SetUp() override {
    ComponentServers::SetUp();
    tidy_ = Create<IHtmlTidy>(CLSID_HtmlTidy);
    ASSERT_TRUE(tidy_);
    ASSERT_EQ(tidy_->LoadConfig(Bstr(kDesignConfig).Get()), S_OK);
  }

  // S_OK and the text, or the failure and "<null>" when nothing came out.
  std::pair<HRESULT, std::string> Clean(const std::string& html) {
    Bstr out;
    HRESULT hr = tidy_->CleanHtml(Bstr(html).Get(), out.Out());
    return {hr, out.IsNull() ? "<null>" : out.Str()};
  }

  ComPtr<IHtmlTidy> tidy_;
};

TEST(HtmlTidyInterface, KeepsTheSlotOrderCallersRelyOn) {
  using tellmar::com::VirtualSlotOf;
  EXPECT_EQ(VirtualSlotOf(&IHtmlTidy::LoadConfig), 3u);
  EXPECT_EQ(VirtualSlotOf(&IHtmlTidy::SetErrorFile), 4u);
  EXPECT_EQ(VirtualSlotOf(&IHtmlTidy::SetOption), 5u);
  EXPECT_EQ(VirtualSlotOf(&IHtmlTidy::CleanHtml), 6u);  // the design view's one call
}

TEST_F(HtmlTidy, CleansMessyHtmlIntoXml) {
  struct Case {
    const char* html;
    const char* expected;  // a piece of the output
    const char* text;      // the document's text as XML reads it
  };
  const Case cases[] = {
      {"<P>Hello<BR>world", "<p>Hello<br />world</p>", "Helloworld"},
      {"<table border=1 class=x><tr><td>a<td>b</table>",
       "<table border=\"1\" class=\"x\"><tr><td>a</td><td>b</td></tr></table>", "ab"},
      {"<p>a&nbsp;b</p>", "a&#160;b", "a\u00A0b"},
      {"<p>x\u00A0y", "x&#160;y", "x\u00A0y"},
      {"<p TITLE=x&y>&copy; &eacute;", "title=\"x&amp;y\"", "\u00A9 \u00E9"},
      {"<p>a < b & c", "a &lt; b &amp; c", "a < b & c"},
      {"<div><p>one<p>two</div>", "<div><p>one</p><p>two</p></div>", "onetwo"},
      {"<p>x<?ZORVEKTELLMAR_CARET ?>y</p>", "<?ZORVEKTELLMAR_CARET ?>", "x\ny"},  // Tidy adds a line end after it
      {"<p><b><i>both</b></i>", "both", "both"},
      {"", "<body></body>", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    auto [hr, out] = Clean(c.html);
    ASSERT_EQ(hr, S_OK);
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    EXPECT_EQ(out.find("&nbsp;"), std::string::npos) << out;
    xmlDocPtr doc = ParseXml(out);
    ASSERT_NE(doc, nullptr) << out;
    EXPECT_STREQ(reinterpret_cast<const char*>(xmlDocGetRootElement(doc)->name), "html");
    EXPECT_EQ(TextOf(doc), c.text);
    xmlFreeDoc(doc);
  }
}

TEST_F(HtmlTidy, FailsWhereNoXmlComesOut) {
  // An element Tidy does not know is an error it does not repair; a comment holding "--"
  // comes out verbatim (the configuration keeps comments) and would not parse as XML.
  for (const char* html : {"<foo>x</foo>", "<p>a<blink2>b</blink2></p>", "<!-- a -- b --><p>x</p>"}) {
    SCOPED_TRACE(html);
    auto [hr, out] = Clean(html);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(out, "<null>");
  }
  BSTR untouched = reinterpret_cast<BSTR>(1);
  EXPECT_EQ(tidy_->CleanHtml(nullptr, nullptr), E_POINTER);
  EXPECT_EQ(tidy_->CleanHtml(Bstr("<foo>").Get(), &untouched), E_FAIL);
  EXPECT_EQ(untouched, nullptr);
  // A NULL string is the empty one.
  Bstr out;
  EXPECT_EQ(tidy_->CleanHtml(nullptr, out.Out()), S_OK);
  EXPECT_NE(out.View().find("<html"), std::string_view::npos);
}

TEST_F(HtmlTidy, WritesMessagesOnlyToTheErrorFile) {
  // Nothing named: nothing written, not even to the standard error.
  int saved = ::dup(2);
  int capture = ::open(File("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(capture, 0);
  ::dup2(capture, 2);
  EXPECT_EQ(Clean("<foo>x</foo>").first, E_FAIL);
  EXPECT_EQ(Clean("<P>warned<B>").first, S_OK);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(capture);
  EXPECT_EQ(ReadBytes(File("stderr.txt")), "");
  EXPECT_EQ(FileNames(), std::vector<std::string>{"stderr.txt"});

  // Named: each cleaning writes its own messages there.
  const std::string errors = File("tidy-errors.txt");
  ASSERT_EQ(tidy_->SetErrorFile(Bstr(errors).Get()), S_OK);
  EXPECT_EQ(Clean("<foo>x</foo>").first, E_FAIL);
  EXPECT_NE(ReadBytes(errors).find("<foo> is not recognized"), std::string::npos) << ReadBytes(errors);
  EXPECT_EQ(Clean("<!-- a -- b --><p>x</p>").first, E_FAIL);
  EXPECT_NE(ReadBytes(errors).find("not well-formed XML"), std::string::npos) << ReadBytes(errors);
  EXPECT_EQ(Clean("<p>fine</p>").first, S_OK);
  EXPECT_EQ(ReadBytes(errors).find("<foo>"), std::string::npos);

  // Unnamed again: the file stays as the last cleaning left it.
  ASSERT_EQ(tidy_->SetErrorFile(nullptr), S_OK);
  WriteBytes(errors, "kept");
  EXPECT_EQ(Clean("<foo>x</foo>").first, E_FAIL);
  EXPECT_EQ(ReadBytes(errors), "kept");
}

TEST_F(HtmlTidy, TakesOptionsWholeOrNotAtAll) {
  EXPECT_EQ(tidy_->LoadConfig(Bstr(File("missing.cfg")).Get()), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(tidy_->LoadConfig(nullptr), E_INVALIDARG);
  // A file with one bad line changes nothing, not even its good lines.
  WriteBytes(File("bad.cfg"), "doctype: strict\nno-such-option: yes\n");
  EXPECT_EQ(tidy_->LoadConfig(Bstr(File("bad.cfg")).Get()), E_INVALIDARG);
  EXPECT_EQ(Clean("<p>x").second.find("<!DOCTYPE"), std::string::npos);

  EXPECT_EQ(tidy_->SetOption(Bstr("no-such-option").Get(), Bstr("yes").Get()), E_INVALIDARG);
  EXPECT_EQ(tidy_->SetOption(Bstr("wrap").Get(), Bstr("not a number").Get()), E_INVALIDARG);
  EXPECT_EQ(tidy_->SetOption(nullptr, Bstr("yes").Get()), E_INVALIDARG);
  ASSERT_EQ(tidy_->SetOption(Bstr("doctype").Get(), Bstr("strict").Get()), S_OK);
  auto [hr, out] = Clean("<p>x");
  ASSERT_EQ(hr, S_OK);
  EXPECT_NE(out.find("<!DOCTYPE html PUBLIC"), std::string::npos) << out;

  // Options that would make the output something other than XML are overruled.
  WriteBytes(File("html.cfg"), "output-xhtml: no\noutput-html: yes\nnumeric-entities: no\nchar-encoding: latin1\n");
  ASSERT_EQ(tidy_->LoadConfig(Bstr(File("html.cfg")).Get()), S_OK);
  std::tie(hr, out) = Clean("<p>a&nbsp;b\u00E9<br>");
  ASSERT_EQ(hr, S_OK);
  EXPECT_NE(out.find("a&#160;b\u00E9<br />"), std::string::npos) << out;
  xmlDocPtr doc = ParseXml(out);
  EXPECT_NE(doc, nullptr) << out;
  xmlFreeDoc(doc);
}

// libtidy sets the process's locale from the environment in each new document unless told
// otherwise; the program's locale must stay what the program made it. The environment is
// set before the first object of the process is made.
class HtmlTidyLocale : public HtmlTidy {
 protected:
  void SetUp() override {
    ::setenv("LC_ALL", "C.UTF-8", 1);
    HtmlTidy::SetUp();
  }
  void TearDown() override {
    ::unsetenv("LC_ALL");
    HtmlTidy::TearDown();
  }
};

TEST_F(HtmlTidyLocale, ServesTwoThreadsAndLeavesTheLocaleAlone) {
  ASSERT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
  ComPtr<IHtmlTidy> second = Create<IHtmlTidy>(CLSID_HtmlTidy);
  ASSERT_TRUE(second);
  ASSERT_EQ(second->LoadConfig(Bstr(kDesignConfig).Get()), S_OK);
  const std::string expected = Clean("<P>one<BR>two&nbsp;").second;

  auto work = [&](IHtmlTidy* tidy, int* failures) {
    for (int i = 0; i < 40; ++i) {
      Bstr out;
      if (tidy->CleanHtml(Bstr("<P>one<BR>two&nbsp;").Get(), out.Out()) != S_OK || out.Str() != expected) ++*failures;
    }
  };
  int failures[3] = {};
  std::thread a(work, tidy_.Get(), &failures[0]);
  std::thread b(work, tidy_.Get(), &failures[1]);
  std::thread c(work, second.Get(), &failures[2]);
  a.join();
  b.join();
  c.join();
  EXPECT_EQ(failures[0] + failures[1] + failures[2], 0);
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

}  // namespace
