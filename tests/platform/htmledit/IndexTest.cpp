// Stream positions stay exact after every kind of edit: each lookup is compared with a fresh count of the tree.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "MarkupView.h"
#include "htmledit/Document.h"
#include "htmledit/UndoHistory.h"

using namespace tellmar::htmledit;
using htmledit_test::LoadBody;

namespace {

// The cases address this tree by id and child index, so a change here shifts what they edit. No
// white space stands between the blocks, as it would add text children. The text of p4 has 9
// characters in 11 bytes, so a mix-up of bytes and characters shows.
constexpr const char* kBody =
    "<div id=\"a\"><p id=\"p1\">one <b id=\"b\">two</b> three</p><p id=\"p2\">four<br/>five</p><!--c--></div>"
    "<div id=\"d\"><p id=\"p3\">six</p><p id=\"p4\">seven \xC3\xA9t\xC3\xA9</p><p id=\"p5\">eight</p></div>";

// Code points as the component counts them: a byte that starts no whole
// UTF-8 sequence counts as one.
long CountChars(const std::string& s) {
  long n = 0;
  for (std::size_t i = 0; i < s.size(); ++n) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const std::size_t len = lead < 0x80             ? 1
                            : (lead & 0xE0) == 0xC0 ? 2
                            : (lead & 0xF0) == 0xE0 ? 3
                            : (lead & 0xF8) == 0xF0 ? 4
                                                    : 0;
    // A sequence cut short by the end of the string or by a byte that doesn't continue it advances
    // one byte at a time. E2 82 alone counts as two, while E2 82 AC counts as one.
    bool whole = len > 0 && i + len <= s.size();
    for (std::size_t k = 1; whole && k < len; ++k) whole = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    i += whole ? len : 1;
  }
  return n;
}

// The markup stream counted from scratch by walking the tree.
struct FreshCount {
  // The place in this vector is the stream position, so tokens[cp] is the expected answer of
  // TokenAt(cp).
  std::vector<Token> tokens;
  std::map<const Node*, long> begin;
  std::map<const Node*, long> end;
  std::map<const Node*, std::size_t> index;

  // Begin is taken before the node's tokens are added and end after them, so end is one past the
  // last. For <b>two</b> starting at 10, begin is 10, the end tag is at 14 and end is 15. An empty
  // text has begin equal to end.
  void Walk(const Node& node) {
    begin[&node] = static_cast<long>(tokens.size());
    if (const Text* text = node.AsText()) {
      for (long i = 0; i < CountChars(text->Data()); ++i) {
        tokens.push_back({TokenKind::Char, const_cast<Node*>(&node), static_cast<std::size_t>(i)});
      }
    } else if (!node.IsElement() || node.AsElement()->IsNoScope()) {
      tokens.push_back({TokenKind::NoScope, const_cast<Node*>(&node), 0});
    } else {
      tokens.push_back({TokenKind::BeginTag, const_cast<Node*>(&node), 0});
      Children(*node.AsElement());
      tokens.push_back({TokenKind::EndTag, const_cast<Node*>(&node), 0});
    }
    end[&node] = static_cast<long>(tokens.size());
  }

  void Children(const Element& parent) {
    for (std::size_t i = 0; i < parent.Children().size(); ++i) {
      index[parent.Children()[i].get()] = i;
      Walk(*parent.Children()[i]);
    }
  }
};

// Every answer of the document's index against a fresh count.
void ExpectIndexExact(const Document& doc, const std::string& what) {
  FreshCount fresh;
  // Starts with the root's children, so the root itself takes up no position.
  fresh.Children(doc.Root());
  // Leaves the helper on a mismatch, which keeps the index into fresh.tokens below within range.
  ASSERT_EQ(doc.Length(), static_cast<long>(fresh.tokens.size())) << what;
  for (long cp = 0; cp < doc.Length(); ++cp) {
    const Token got = doc.TokenAt(cp);
    const Token& want = fresh.tokens[static_cast<std::size_t>(cp)];
    if (got.kind != want.kind || got.node != want.node || got.offset != want.offset) {
      ADD_FAILURE() << what << ": wrong token at " << cp << " in " << doc.Body()->InnerHtml();
      // One shifted position would make all later ones wrong too, so only the first is reported.
      return;
    }
  }
  EXPECT_EQ(doc.TokenAt(doc.Length()).kind, TokenKind::None) << what;
  EXPECT_EQ(doc.TokenAt(-1).kind, TokenKind::None) << what;
  for (const auto& [node, begin] : fresh.begin) {
    EXPECT_EQ(doc.BeginCp(*node), begin) << what;
    EXPECT_EQ(doc.EndCp(*node), fresh.end[node]) << what;
    if (const Element* el = node->AsElement()) {
      // An element without scope has a single token and no end tag, so its own position is
      // expected.
      EXPECT_EQ(doc.EndTagCp(*el), el->IsNoScope() ? begin : fresh.end[node] - 1) << what;
    }
    EXPECT_EQ(node->IndexInParent(), fresh.index[node]) << what;
  }
}

// The id must exist when this is called, since front() is taken without a check.
ElementPtr Named(Document& doc, const char* id) { return doc.AllNamed(id).front(); }
// The child index counts children at the time of the call, after the earlier steps of the same
// case, and must name a text.
Text& TextIn(Document& doc, const char* id, std::size_t child = 0) {
  return *Named(doc, id)->Children()[child]->AsText();
}

struct EditCase {
  const char* name;
  std::function<void(Document&)> edit;
};

const std::vector<EditCase>& Cases() {
  static const std::vector<EditCase> cases = {
      {"typing in one text",
       [](Document& d) {
         // Each insertion goes before the previous one, turning "six" into "sxxxxxix".
         for (int i = 0; i < 5; ++i) d.InsertChars(TextIn(d, "p3"), 1, "x");
       }},
      {"typing in two places in turn",
       [](Document& d) {
         for (int i = 0; i < 4; ++i) {
           // Each round edits near the end, then at the front, then in between, so shifts not yet
           // applied must be carried both ways. After four rounds p4 has lost "even".
           d.InsertChars(TextIn(d, "p5"), 2, "late");
           d.InsertChars(TextIn(d, "p1"), 0, "\xC3\xA9");
           d.RemoveChars(TextIn(d, "p4"), 1, 1);
         }
       }},
      {"removing characters", [](Document& d) { (void)d.RemoveChars(TextIn(d, "p4"), 3, 5); }},
      {"inserting a subtree built out of the tree",
       [](Document& d) {
         ElementPtr span = d.CreateElement("span");
         d.InsertNode(*span, 0, d.CreateText("in"));
         d.InsertNode(*span, 1, d.CreateElement("img"));
         d.InsertNode(*span, 0, d.CreateComment("n"));
         // The comment went in at index 0, so the text is now child 1 and becomes "isiden". These
         // edits happen before the span has any place in the stream.
         d.InsertChars(*span->Children()[1]->AsText(), 1, "side");
         d.InsertNode(*Named(d, "p2"), 1, span);
       }},
      {"removing nodes",
       [](Document& d) {
         (void)d.RemoveNode(*Named(d, "a"), 1);
         (void)d.RemoveNode(*Named(d, "d"), 0);
       }},
      {"an empty text between elements",
       [](Document& d) {
         // Empty texts take no position, so each shares its begin with the paragraph after it;
         // only the sibling index tells them apart.
         d.InsertNode(*Named(d, "d"), 1, d.CreateText(""));
         d.InsertNode(*Named(d, "d"), 3, d.CreateText(""));
       }},
      {"splitting and merging texts",
       [](Document& d) {
         (void)d.SplitText(TextIn(d, "p5"), 2);
         (void)d.SplitText(TextIn(d, "p1"), 1);
         // Puts "ei" and "ght" back together, while the first text of p1 stays split into "o" and
         // "ne ".
         d.MergeTexts(*Named(d, "p5"), 0);
       }},
      {"wrapping and unwrapping",
       [](Document& d) {
         d.Wrap(*Named(d, "d"), 0, 2, d.CreateElement("section"));
         // Only the two tags go, so "two" moves left by one position and " three" by two.
         d.Unwrap(*Named(d, "b"));
         d.Wrap(*Named(d, "p2"), 1, 1, d.CreateElement("i"));
       }},
      {"splitting and joining elements",
       [](Document& d) {
         d.SplitElement(*Named(d, "p1"), 1, d.CreateElement("p"));
         // A split at 0 moves all the content to the new paragraph and leaves p5 empty.
         d.SplitElement(*Named(d, "p5"), 0, d.CreateElement("p"));
         d.JoinElements(*Named(d, "p3"));
       }},
      {"text at stream positions",
       [](Document& d) {
         // One position for the begin tag and two for "se", so the text becomes "senewven".
         const long inP4 = d.BeginCp(*Named(d, "p4")) + 3;
         (void)d.InsertTextAt(inP4, "new");
         (void)d.InsertTextAt(d.EndTagCp(*Named(d, "a")), "tail");
         // Looked up afresh because the insertion into the first div has moved p3. The split falls
         // between "s" and "ix", and the returned place names that seam for the merge.
         const TreePlace place = d.SplitAt(d.BeginCp(*Named(d, "p3")) + 2);
         d.NormalizeAround(*place.parent, place.index);
       }},
      {"replacing content",
       [](Document& d) {
         // A failing ASSERT leaves only this lambda; the caller still goes on to check the index.
         ASSERT_TRUE(Named(d, "d")->PutInnerHtml("<p>new <b>one</b></p>text").ok());
         ASSERT_TRUE(Named(d, "p2")->PutOuterText("a\nb").ok());
       }},
      {"bytes that are no UTF-8 joining",
       [](Document& d) {
         Text& t = TextIn(d, "p3");
         // The lone lead byte counts as a character, so the text is four long and the removal at 2
         // takes "ix", leaving the insertion point right after the byte.
         d.InsertChars(t, 1, "\xE2");
         (void)d.RemoveChars(t, 2, 2);
         d.InsertChars(t, 2, "\x82\xAC");  // completes the sequence: two bytes, no new character
         // A four-byte sequence cut off by the end of the text counts as two characters, so p5
         // grows from 5 to 7.
         d.InsertChars(TextIn(d, "p5"), 5, "\xF0\x9F");
       }},
  };
  return cases;
}

TEST(StreamIndex, LookupsStayExactAfterEveryKindOfEditAndItsUndo) {
  for (const EditCase& c : Cases()) {
    Document doc;
    LoadBody(doc, kBody);
    const std::string before = doc.Body()->InnerHtml();
    // One unit around the whole case lets a single Undo take back all of its edits.
    doc.History().BeginUnit(UndoKind::Edit, {});
    c.edit(doc);
    doc.History().EndUnit({});
    ExpectIndexExact(doc, c.name);
    const std::string after = doc.Body()->InnerHtml();
    // A case that leaves nothing to undo is checked in the forward direction only.
    if (!doc.History().CanUndo()) continue;
    ASSERT_TRUE(doc.History().Undo()) << c.name;
    ExpectIndexExact(doc, std::string(c.name) + ", undone");
    EXPECT_EQ(doc.Body()->InnerHtml(), before) << c.name;
    ASSERT_TRUE(doc.History().Redo()) << c.name;
    ExpectIndexExact(doc, std::string(c.name) + ", redone");
    EXPECT_EQ(doc.Body()->InnerHtml(), after) << c.name;
  }
}

// Edits at scattered places, one after another, as a user jumps around a
// page: the pending shifts move back and forth between siblings.
TEST(StreamIndex, LookupsStayExactOverALongSeriesOfScatteredEdits) {
  std::string body;
  for (int i = 0; i < 30; ++i) {
    body += "<p>paragraph " + std::to_string(i) + " <b>bold</b> end</p>";
    if (i % 7 == 0) body += "<div><p>inner</p><br/></div>";
  }
  Document doc;
  LoadBody(doc, body);
  // The fixed seed makes each run repeat the same edits, so a failing step can be reproduced.
  std::mt19937 random(19);
  // n must not be zero. The body never runs empty: removal needs more than ten children, and a
  // join needs a following sibling.
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  for (int step = 0; step < 400; ++step) {
    Element& top = *doc.Body();
    const std::size_t n = top.Children().size();
    const NodePtr child = top.Children()[pick(n)];
    Element* el = child->AsElement();
    switch (pick(6)) {
      case 0:
      case 1: {  // type or delete in the child's first text
        if (!el || el->Children().empty() || !el->Children()[0]->IsText()) break;
        Text& t = *el->Children()[0]->AsText();
        // Deletes only from texts of two or more characters and never picks the last one, so a
        // text is never emptied here.
        if (pick(2) == 0 || t.Length() < 2) {
          doc.InsertChars(t, pick(t.Length() + 1), "ab");
        } else {
          (void)doc.RemoveChars(t, pick(t.Length() - 1), 1);
        }
        break;
      }
      case 2: doc.InsertNode(top, pick(n + 1), doc.CreateElement("hr")); break;
      case 3:
        if (n > 10) (void)doc.RemoveNode(top, pick(n));
        break;
      case 4:
        // At least two children are required, so both halves keep content.
        if (el && !el->IsNoScope() && el->Children().size() > 1) {
          doc.SplitElement(*el, 1, doc.CreateElement(el->LocalName()));
        }
        break;
      case 5:
        // Both neighbours must be able to hold children, but their names may differ: a p can take
        // in the content of a div.
        if (el && !el->IsNoScope() && child->NextSibling() && child->NextSibling()->IsElement() &&
            !child->NextSibling()->AsElement()->IsNoScope()) {
          doc.JoinElements(*el);
        }
        break;
    }
    // A full count at each step would be slow, so errors may build up for up to ten edits before
    // they show. Steps after 390 are covered by the check after the loop.
    if (step % 10 == 0) ExpectIndexExact(doc, "step " + std::to_string(step));
    // The ASSERT in the helper leaves only the helper, so the loop has to stop itself.
    if (HasFailure()) return;
  }
  ExpectIndexExact(doc, "the end");
}

}  // namespace
