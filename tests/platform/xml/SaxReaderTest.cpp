// The event reader: events in order, text joined whole, the DTD's entities, stopping, errors, nothing fetched.
#include "xml/SaxReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WmlProlog.h"

using tellmar::ErrorKind;
using tellmar::xml::SaxAttribute;
using tellmar::xml::SaxDiagnostic;
using tellmar::xml::SaxReader;

namespace {

// Writes every event as one line, and stops at the element named `stopAt`.
class Recorder : public tellmar::xml::SaxContentHandler, public tellmar::xml::SaxErrorHandler {
 public:
  // Content events and error reports share this list, so a test can see their order relative to
  // each other.
  std::vector<std::string> events;
  std::string stopAt;
  bool goOnAfterErrors = false;

  bool StartDocument() override { return Add("start"); }
  bool EndDocument() override { return Add("end"); }
  // The event is recorded before the name is compared, so the element that stops the parse is
  // still the last entry. Attribute values are written as they arrive, with references already
  // resolved.
  bool StartElement(std::string_view, std::string_view local, std::string_view,
                    std::span<const SaxAttribute> attributes) override {
    std::string line = "<" + std::string(local);
    for (const auto& a : attributes) line += " " + std::string(a.qualifiedName) + "=" + std::string(a.value);
    Add(line + ">");
    return local != stopAt;
  }
  bool EndElement(std::string_view, std::string_view local, std::string_view) override {
    return Add("</" + std::string(local) + ">");
  }
  bool Characters(std::string_view text) override { return Add("text [" + std::string(text) + "]"); }
  bool ProcessingInstruction(std::string_view target, std::string_view data) override {
    return Add("pi " + std::string(target) + " [" + std::string(data) + "]");
  }
  bool SkippedEntity(std::string_view name) override { return Add("skipped " + std::string(name)); }
  // The answer decides whether the parse goes on after an error; after a fatal one it changes
  // nothing.
  bool Report(const SaxDiagnostic& d) override {
    Add(std::string(d.level == SaxDiagnostic::Level::Warning ? "warning"
                    : d.level == SaxDiagnostic::Level::Fatal ? "fatal"
                                                             : "error") +
        " line " + std::to_string(d.line));
    return goOnAfterErrors;
  }

 private:
  // Returns true so that a handler can record and ask to continue in a single statement.
  bool Add(std::string line) {
    events.push_back(std::move(line));
    return true;
  }
};

// The recorder is not cleared, so a second call with the same one appends to the earlier events.
tellmar::Status Read(const std::string& text, Recorder& recorder) {
  SaxReader reader;
  reader.SetContentHandler(&recorder);
  reader.SetErrorHandler(&recorder);
  return reader.Parse(text);
}

using tellmar::xml::test::kWml11;

TEST(SaxReader, ReportsEventsInDocumentOrderWithTextWhole) {
  Recorder r;
  // The plain text, &amp;, the CDATA section and &#33; (an exclamation mark) form one run; only
  // the instruction ends it. The empty element b gives both a start and an end event.
  ASSERT_TRUE(Read("<a x='1' y=\"&amp;2\">one &amp; <![CDATA[<two>]]>&#33;<?MARK here ?><b/>\n</a>", r).ok());
  EXPECT_EQ(r.events, (std::vector<std::string>{"start", "<a x=1 y=&2>", "text [one & <two>!]", "pi MARK [here ]",
                                                "<b>", "</b>", "text [\n]", "</a>", "end"}));
}

TEST(SaxReader, ReadsTheWmlEntitiesFromTheLocalDtdAndLeavesOutItsDefaults) {
  Recorder r;
  // The DTD gives p an align default and go a method default; neither is the deck's own.
  ASSERT_TRUE(Read(std::string(kWml11) + "<wml><card><p>a&nbsp;b&shy;c<go href='x'/></p></card></wml>", r).ok());
  // Entries 0 to 2 are the document start, wml and card. A default taken from the DTD would show
  // here as an align attribute.
  EXPECT_EQ(r.events[3], "<p>");
  // The literal is split because a hex escape takes every hex digit that follows: \xA0 directly
  // before b would swallow the b. The bytes are U+00A0 and U+00AD in UTF-8.
  EXPECT_EQ(r.events[4],
            "text [a\xC2\xA0"
            "b\xC2\xAD"
            "c]");
  EXPECT_EQ(r.events[5], "<go href=x>");
}

TEST(SaxReader, TextOfAnyLengthArrivesAsOneEvent) {
  Recorder r;
  const std::string words(100000, 'w');
  ASSERT_TRUE(Read("<a>" + words + "&lt;" + words + "</a>", r).ok());
  // Start, <a>, the text, </a> and end: had the text come in pieces, there would be more than
  // five.
  ASSERT_EQ(r.events.size(), 5u);
  // The 7 characters of the wrapper, twice 100000 letters and one for the resolved &lt; make
  // 200008.
  EXPECT_EQ(r.events[2].size(), std::string("text []").size() + 2 * words.size() + 1);
}

TEST(SaxReader, AHandlerStopsTheParse) {
  Recorder r;
  r.stopAt = "b";
  const auto status = Read("<a><b/><c/></a>", r);
  // A stop asked for by the handler has a kind of its own, so callers can tell it from a malformed
  // document. Neither the end of b nor the end of the document is reported afterwards.
  EXPECT_EQ(status.kind(), ErrorKind::Cancelled);
  EXPECT_EQ(r.events.back(), "<b>");
}

TEST(SaxReader, ErrorsGoToTheErrorHandlerWhichMayStopOrGoOn) {
  // Not well-formed: fatal, whatever the handler says.
  Recorder broken;
  broken.goOnAfterErrors = true;
  const auto status = Read("<a>\n<b></a>", broken);
  EXPECT_EQ(status.kind(), ErrorKind::Parse);
  // Being the last entry, it also shows that no document end follows a fatal error. The mismatched
  // end tag is on the second line.
  EXPECT_EQ(broken.events.back(), "fatal line 2");

  // An undeclared entity in a deck whose DTD was read is an error the handler may pass over.
  const std::string deck = std::string(kWml11) + "<wml><card><p>x&unknown;y</p></card></wml>";
  // The recorder refuses to go on by default, which turns the same error into a failed parse; the
  // lenient one below gets a skipped event in place of the entity.
  Recorder strict;
  EXPECT_EQ(Read(deck, strict).kind(), ErrorKind::Parse);
  Recorder lenient;
  lenient.goOnAfterErrors = true;
  EXPECT_TRUE(Read(deck, lenient).ok());
  EXPECT_NE(std::find(lenient.events.begin(), lenient.events.end(), "skipped unknown"), lenient.events.end());
}

TEST(SaxReader, NeverFetchesExternalEntitiesOrUnknownDtds) {
  Recorder entity;
  // The text declares and uses this entity itself, so leaving it out would lose content: the parse
  // fails. An external DTD that is merely named, as below, does not stop it.
  const auto status = Read("<!DOCTYPE a [<!ENTITY e SYSTEM \"http://127.0.0.1:9/e.xml\">]><a>&e;</a>", entity);
  EXPECT_FALSE(status.ok());
  // An unknown DTD is left unread; the document still reads.
  Recorder dtd;
  EXPECT_TRUE(Read("<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/a.dtd\"><a>x</a>", dtd).ok());
  EXPECT_EQ(dtd.events[2], "text [x]");
}

TEST(SaxReader, EmptyAndMisencodedInputFails) {
  Recorder r;
  EXPECT_EQ(Read("", r).kind(), ErrorKind::Parse);
  // The bytes FF and FE cannot occur in UTF-8, which is what XML assumes without a declaration;
  // they could mark UTF-16 only at the very start.
  EXPECT_EQ(Read("<a>\xff\xfe</a>", r).kind(), ErrorKind::Parse);
}

}  // namespace
