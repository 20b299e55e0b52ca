/*
 * Checks the two script lookups, image and contents, that a transform can call on a page whose
 * script blocks were encoded beforehand. The fixture initialises one access object, encodes and
 * parses a page, and compiles a sheet that prints both answers for a set of nodes; the tests
 * compare that text as a whole. The same lookups are then made through COM, with small fake nodes
 * standing for a script engine's node list. The last test pins down identity and reference
 * counting for an object that lives as a plain member and is never freed by Release.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "com/Bstr.h"
#include "com/Dispatch.h"
#include "com/Variant.h"
#include "model/catalogue/TransformAccess.h"
#include "model/catalogue/TransformAccessFunctions.h"
#include "model/text/ScriptLibrary.h"
#include "xml/Document.h"
#include "xml/StyleSheet.h"

using tellmar::com::Bstr;
using tellmar::com::ComPtr;
using tellmar::com::Variant;

namespace {

// Lists, one line each, what both functions answer for the page's nodes.
constexpr char kSheet[] = R"xsl(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:ta="urn:zorvek:tellmar:transform-access">
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:for-each select="//@href | //comment()">
      <xsl:value-of select="ta:GetScriptImage(.)"/>|<xsl:value-of select="ta:GetScriptContents(.)"/>
      <xsl:text>&#10;</xsl:text>
    </xsl:for-each>
    <xsl:value-of select="ta:GetScriptContents(string(//a/@href))"/><xsl:text>&#10;</xsl:text>
    <xsl:value-of select="ta:GetScriptImage(//none)"/>|<xsl:value-of select="ta:GetScriptContents(/wml)"/>
  </xsl:template>
</xsl:stylesheet>)xsl";

// Holds five places the sheet will visit, in document order: a script filling an attribute, a
// script in text, a script inside a longer attribute value, an ordinary comment, and a
// hand-written marker whose type is unknown. The text script is found by the sheet's comment()
// step because encoding turns it into a comment.
const char kPage[] =
    "<wml><card>"
    "<a href=\"<?php echo $u; ?>\"/>"
    "<p><%= total %></p>"
    "<go href=\"list.cfm?id=<cfoutput>#id#</cfoutput>\"/>"
    "<!-- a plain comment -->"
    "<!--ZORVEKSCRIPT  type=\"VBX\" image=\"x.gif\" content=y ZORVEKSCRIPT-->"
    "</card></wml>";

class TransformAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(access_.Init(), S_OK);
    std::string scripts, space;
    CScriptLibrary library;
    // Encoding rewrites page_ in place and must come before the parse below: raw "<?php" or
    // "<cfoutput>" inside an attribute value is not well-formed XML.
    library.EncodeScriptBlocks(page_, scripts, space);
    auto sheetDoc = tellmar::xml::Document::Parse(kSheet);
    ASSERT_TRUE(sheetDoc.ok());
    auto style = tellmar::xml::StyleSheet::Compile(*sheetDoc);
    ASSERT_TRUE(style.ok());
    style_ = *style;
    auto doc = tellmar::xml::Document::Parse(page_);
    ASSERT_TRUE(doc.ok()) << page_;
    doc_ = *doc;
  }

  // Runs the sheet over the page with the functions offered for `access`.
  std::string Transform(const CTransformAccess* access, bool offerFunctions = true) {
    // An empty function set leaves the sheet's ta: calls unresolved, so the run fails. Failure
    // comes back as the text "<failed>", which lets callers compare results without looking at a
    // status.
    auto result =
        style_.Apply(doc_, {}, offerFunctions ? TransformAccessFunctions(access) : tellmar::xml::ExtensionFunctions());
    return result.ok() ? *result : "<failed>";
  }

  CTransformAccess access_;
  std::string page_ = kPage;
  tellmar::xml::StyleSheet style_;
  tellmar::xml::Document doc_;
};

TEST_F(TransformAccess, StyleSheetsCallBothFunctions) {
  EXPECT_EQ(Transform(&access_),
            "Images/g_php.gif|<?php echo $u; ?>\n"
            "Images/g_asp.gif|<%= total %>\n"
            "Images/g_asp.gif|(Failed to get script contents)\n"  // a marker inside a longer value
            "Images/g_asp.gif|(Failed to get script contents)\n"  // a plain comment
            "Images/g_asp.gif|(Failed to get script contents)\n"  // a kind the library does not know
            "<?php echo $u; ?>\n"                                 // a string argument
            "Images/g_asp.gif|(Failed to get script contents)");  // an empty node-set; an element
  // The application's instance answers when none is named.
  EXPECT_EQ(CTransformAccess::GetApplicationInstance(), &access_);
  // A null object falls back to the application's instance, which is the fixture's own, so both
  // runs must give the same text.
  EXPECT_EQ(Transform(nullptr), Transform(&access_));
}

TEST_F(TransformAccess, WithoutAnObjectOrLibraryTheDefaultsAnswer) {
  // A sheet that calls the functions without them offered fails, as any
  // unknown function does.
  EXPECT_EQ(Transform(&access_, false), "<failed>");

  // Init is not called on this one. The sheet still runs, but neither the PHP image nor the
  // script's own text may turn up in the answers.
  CTransformAccess uninitialised;
  const std::string defaults = Transform(&uninitialised);
  EXPECT_EQ(defaults.find("g_php"), std::string::npos) << defaults;
  EXPECT_EQ(defaults.find("<?php"), std::string::npos) << defaults;
  // libxml2 keeps a function it found with its compiled expression: a run
  // without the functions still fails after runs that had them.
  EXPECT_EQ(Transform(nullptr, false), "<failed>");
}

TEST_F(TransformAccess, TransformsMayRunOnSeveralThreadsAtOnce) {
  // The expected text is made on this thread before the others start, so the threads only read it.
  const std::string expected = Transform(&access_);
  // The vector has its full size before a thread starts, so it does not reallocate and each thread
  // can hold a reference to its own element without a lock.
  std::vector<std::string> results(4);
  std::vector<std::thread> threads;
  for (auto& result : results) {
    threads.emplace_back([&] {
      for (int i = 0; i < 25; ++i) {
        // Each thread its own source document, as the publishing thread has.
        auto doc = tellmar::xml::Document::Parse(page_);
        // The compiled sheet and the access object are shared by all four threads, 100 runs in
        // total; only the source document and the output belong to one thread.
        auto out = doc.ok() ? style_.Apply(*doc, {}, TransformAccessFunctions(&access_))
                            : tellmar::Result<std::string>(doc.status());
        result = out.ok() ? *out : "<failed>";
        // Stopping at the first wrong answer keeps it in the slot. Otherwise the next good run
        // would overwrite it and the comparison after the join would pass.
        if (result != expected) return;
      }
    });
  }
  // The results may be read only after the joins, which end all writing to them.
  for (auto& thread : threads) thread.join();
  for (const auto& result : results) EXPECT_EQ(result, expected);
}

// A DOM node list and node reached by name, as script hands them over.
class FakeNode : public IDispatch {
 public:
  explicit FakeNode(std::optional<std::string> value, FakeNode* next = nullptr)
      : value_(std::move(value)), next_(next) {}
  // Hands out the pointer without counting, which fits the fixed answers of AddRef and Release
  // below.
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (riid != IID_IUnknown && riid != IID_IDispatch) return E_NOINTERFACE;
    *ppv = static_cast<IDispatch*>(this);
    return S_OK;
  }
  // The nodes live on the test's stack, so the counts are constants and Release never deletes. A
  // node must outlive whatever was given a pointer to it.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Resolves only the first name, to 1 for "nextNode" and 2 for "nodeValue", the ids Invoke tells
  // apart.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
    const std::string name = names[0];
    *ids = name == "nextNode" ? 1 : name == "nodeValue" ? 2 : DISPID_UNKNOWN;
    return *ids == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
  }
  // nextNode answers with a dispatch pointer that is null at the end of the list. nodeValue
  // answers with a string, or with VT_NULL for a node that has no value, such as an element.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    if (id == 1) {
      result->vt = VT_DISPATCH;
      result->pdispVal = next_;
    } else if (value_) {
      result->vt = VT_BSTR;
      // Detach gives the string up to the result, so whoever receives the VARIANT has to clear it.
      result->bstrVal = Bstr(*value_).Detach();
    } else {
      result->vt = VT_NULL;
    }
    return S_OK;
  }

 private:
  std::optional<std::string> value_;
  FakeNode* next_;
};

TEST_F(TransformAccess, ComFaceAnswersForTheFirstNodeOfANodeList) {
  std::string scripts, space, attribute = "<%= x %>";
  // The node must carry the encoded form, since that is what the lookups decode; attribute is
  // rewritten in place before node copies it.
  CScriptLibrary().EncodeScriptBlocks(attribute, scripts, space);
  FakeNode node(attribute);
  // A list has no value of its own and only leads to its first node through nextNode.
  FakeNode list(std::nullopt, &node);
  FakeNode element(std::nullopt);
  FakeNode elementList(std::nullopt, &element);
  FakeNode emptyList(std::nullopt);

  Bstr out;
  EXPECT_EQ(access_.GetScriptImage(&list, out.Out()), S_OK);
  EXPECT_EQ(out.Str(), "Images/g_asp.gif");
  EXPECT_EQ(access_.GetScriptContents(&list, out.Out()), S_OK);
  EXPECT_EQ(out.Str(), "<%= x %>");
  // Three ways of having no script: a list whose first node has no value, a list without nodes,
  // and no object at all. Each is still S_OK with the default answer, so a sheet's run is not
  // broken by them.
  for (IDispatch* none :
       {static_cast<IDispatch*>(&elementList), static_cast<IDispatch*>(&emptyList), static_cast<IDispatch*>(nullptr)}) {
    EXPECT_EQ(access_.GetScriptContents(none, out.Out()), S_OK);
    EXPECT_EQ(out.Str(), "(Failed to get script contents)");
    EXPECT_EQ(access_.GetScriptImage(none, out.Out()), S_OK);
    EXPECT_EQ(out.Str(), "Images/g_asp.gif");
  }
  // A missing out pointer is accepted too and gives S_OK.
  EXPECT_EQ(access_.GetScriptImage(&list, nullptr), S_OK);

  // Called by name through its dispatch face.
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(access_.QueryInterface(IID_PPV_ARGS(dispatch.ReleaseAndGetAddressOf())), S_OK);
  Variant result;
  // The list travels as a dispatch VARIANT, the way script passes an object, and must give the
  // same contents as the direct call above.
  const Variant arg(static_cast<IDispatch*>(&list));
  ASSERT_EQ(
      tellmar::com::CallMethod(dispatch.Get(), "GetScriptContents", std::span<const Variant>(&arg, 1), result.Ptr()),
      S_OK);
  EXPECT_EQ(result.ToString(), "<%= x %>");
}

TEST_F(TransformAccess, IdentityAndACountThatNeverFrees) {
  ComPtr<IUnknown> unknown;
  ComPtr<ITellmarTransformAccess> typed;
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(access_.QueryInterface(IID_PPV_ARGS(unknown.ReleaseAndGetAddressOf())), S_OK);
  ASSERT_EQ(access_.QueryInterface(IID_PPV_ARGS(typed.ReleaseAndGetAddressOf())), S_OK);
  ASSERT_EQ(access_.QueryInterface(IID_PPV_ARGS(dispatch.ReleaseAndGetAddressOf())), S_OK);
  ComPtr<IUnknown> throughDispatch;
  ASSERT_EQ(dispatch->QueryInterface(IID_PPV_ARGS(throughDispatch.ReleaseAndGetAddressOf())), S_OK);
  // COM's identity rule: asking for IUnknown through different interfaces of one object must give
  // the same pointer.
  EXPECT_EQ(throughDispatch.Get(), unknown.Get());
  EXPECT_EQ(static_cast<void*>(typed.Get()), static_cast<void*>(&access_));
  // Starts out non-null so that the check below proves the refused query cleared it.
  void* other = &other;
  EXPECT_EQ(access_.QueryInterface(IID_ISimulator, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);

  // Releases more often than this test took references. The count has to stop at 0 instead of
  // wrapping round, and the object must go on answering because the fixture owns it.
  for (int i = 0; i < 5; ++i) access_.Release();
  EXPECT_EQ(access_.Release(), 0u);
  Bstr out;
  EXPECT_EQ(access_.GetScriptImage(nullptr, out.Out()), S_OK);  // still alive
}

}  // namespace
