// Text dumps of the display section, cards, decks and the screen's state.
#include "simcommon/ModelDump.h"

#include <cstdio>

namespace tellmar::sim {

namespace {

// Builds readable text from the display settings, cards, decks and screen state, without changing
// them. The dumps nest: DumpDeck uses DumpCard for the template and the cards, and DumpCard uses
// DumpTask for each task it meets. Numbers and fixed words go through Format, whose buffer cuts a
// piece after 255 characters. Texts from the model, such as titles and urls, are joined as strings
// instead, so their length is not limited.
std::string Format(const char* format, auto... args) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// Only the low 24 bits count, padded to six digits: 0x010000FF gives #0000FF.
std::string Colour(tellmar::canvas::Color c) { return Format("#%06X", static_cast<unsigned>(c & 0xFFFFFF)); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A shown area reads like "status 96x12 at 0,0", size before position; a hidden one reads "status
// none", its numbers left out.
std::string Area(const char* name, const SkinArea& area) {
  if (!area.shown) return std::string(name) + " none";
  return Format("%s %dx%d at %d,%d", name, area.width, area.height, area.left, area.top);
}

const char* KindName(int kind) {
  switch (kind) {
    case CCardElement::kNone: return "none";
    case CCardElement::kText: return "text";
    case CCardElement::kLink: return "link";
    case CCardElement::kOption: return "option";
    case CCardElement::kImage: return "image";
    default: return "?";
  }
}

// Where a task bound to an access key lives: on a line, or nowhere this card knows.
std::string Owner(const CCardCanvas& card, const CTask* task) {
  for (int i = 0; i < card.ElementCount(); ++i) {
    // Compares addresses, not contents: an equal task held elsewhere does not count as this
    // line's.
    if (card.Element(i)->task.get() == task) return Format("line %d", i);
  }
  return "not on a line";
}

}  // namespace

std::string DumpDisplaySection(const DisplaySection& d) {
  std::string out = Format("screen %dx%d device %dx%d", d.width, d.height, d.deviceWidth, d.deviceHeight);
  out += " fg " + Colour(d.foreground) + " bg " + Colour(d.background) + "\n";
  out += Area("status", d.statusBar);
  if (d.statusBar.shown) out += " fg " + Colour(d.statusForeground) + " bg " + Colour(d.statusBackground);
  out += "\n";
  // One flag governs the whole soft key block, yet each key has its own shown flag: a hidden key
  // reads "none" and still gets its alignment.
  if (d.softKeysShown) {
    out += Format("softkeys draw %d presentation %d font ", d.drawStyle, d.presentationStyle);
    out += Quoted(d.softKeyFont.face) + Format(" %d", d.softKeyFont.height);
    out += " fg " + Colour(d.softKeyForeground) + " bg " + Colour(d.softKeyBackground) + "\n";
    out += Area("  left", d.leftKey) + Format(" align %d\n", d.leftKey.align);
    out += Area("  right", d.rightKey) + Format(" align %d\n", d.rightKey.align);
  } else {
    out += "softkeys none\n";
  }
  out += Area("title", d.titleBar);
  if (d.titleBar.shown) {
    out += " fg " + Colour(d.titleForeground) + " bg " + Colour(d.titleBackground) + " font " +
           Quoted(d.titleFont.face) + Format(" %d", d.titleFont.height);
  }
  out += "\n" + Area("scroll", d.scrollBar) + "\n";
  out += Area("browser", d.browserArea) + " fg " + Colour(d.browserForeground) + " bg " + Colour(d.browserBackground) +
         "\n";
  return out;
}

// A go task to "#b" whose target has number 1 and a single variable x of "5" reads: go "#b" post
// x="5".
std::string DumpTask(const CTask* task) {
  if (!task) return "none";
  std::string out;
  switch (task->kind) {
    case CTask::kGo: out = "go"; break;
    case CTask::kPrev: out = "prev"; break;
    // Other kinds keep their number, so they can still be told apart in the dump.
    default: out = Format("kind %d", task->kind); break;
  }
  // Written whatever the kind, so a target on a task that is not a go shows up too.
  if (const CNameValuePair* target = task->goTarget.get()) {
    out += " " + Quoted(target->name);
    if (target->number == 1) out += " post";
    if (target->flag == 1) out += " sendreferer";
    if (!target->value.empty()) out += " charset=" + target->value;
  }
  for (const auto& [name, value] : task->variables) out += " " + name + "=" + Quoted(value);
  return out;
}

std::string DumpCard(const CCardCanvas& card) {
  std::string out = "card id=" + Quoted(card.Id()) + " title=" + Quoted(card.Title()) +
                    Format(" width %d lines %d\n", card.PageWidth(), card.ElementCount());
  for (int i = 0; i < card.SoftKeyCount(); ++i) {
    const CSoftKey& key = *card.SoftKey(i);
    out += Format("  soft %d kind %d label ", i, key.kind) + Quoted(key.label);
    if (!key.name.empty()) out += " name=" + Quoted(key.name);
    if (!key.typeText.empty()) out += " type=" + Quoted(key.typeText);
    if (key.optional) out += " optional";
    out += " task " + DumpTask(key.task.get()) + "\n";
  }
  for (int event = 0; event < CCardCanvas::kBindings; ++event) {
    // Empty slots are skipped. The slot and the event number stored in the binding are both
    // printed, so a mismatch is visible.
    if (const CEventBinding* binding = card.Binding(event)) {
      out += Format("  binding %d event %d task ", event, binding->event) + DumpTask(binding->task.get()) + "\n";
    }
  }
  for (int digit = 0; digit < CCardCanvas::kAccessKeys; ++digit) {
    if (const CTask* task = card.AccessKeyTask(digit)) out += Format("  key %d -> ", digit) + Owner(card, task) + "\n";
  }
  for (int i = 0; i < card.ElementCount(); ++i) {
    const CCardElement& e = *card.Element(i);
    // After "top" come the line's layout top and its content's layout top; "ct" and "ht" are its
    // tops in the composed and highlight bitmaps, and "cw" is the content width.
    out += Format("  %d %s align %d wrap %d h %d w %d cw %d top %d/%d ct %d ht %d rows %d", i, KindName(e.kind),
                  e.alignment, e.wrapMode, e.height, e.width, e.contentWidth, e.layoutTop, e.layoutContentTop,
                  e.composedTop, e.highlightTop, e.rowCount);
    if (e.selectable) out += " selectable";
    if (e.select) out += " select";
    // One non-zero value is enough to print both, so "indent 0/12" can appear.
    if (e.indent || e.logicalPrefixWidth) out += Format(" indent %d/%d", e.indent, e.logicalPrefixWidth);
    out += " " + Quoted(e.text);
    if (!e.title.empty()) out += " title=" + Quoted(e.title);
    if (e.task) out += " task " + DumpTask(e.task.get());
    out += "\n";
  }
  return out;
}

std::string DumpDeck(const CDeck& deck) {
  std::string out = "deck " + Quoted(deck.Url()) + Format(" cards %d\n", deck.CardCount());
  if (const CCardCanvas* templ = deck.Template()) out += "template " + DumpCard(*templ);
  for (int i = 0; i < deck.CardCount(); ++i) {
    const CCardCanvas* card = deck.Card(i);
    // An empty slot still takes a line, with its index, so the cards in the dump can be counted
    // off against the deck's indices.
    out += card ? DumpCard(*card) : "card " + std::to_string(i) + " left out\n";
  }
  return out;
}

// Any anchor other than kAnchorTop reads as "bottom". Unlike the display, card and deck dumps,
// this one ends without a line break.
std::string DumpScreenState(const CScreen& s) {
  std::string out = Format("first %d last %d focus %d row %d anchor %s", s.FirstVisible(), s.LastVisible(), s.Focus(),
                           s.Row(), s.Anchor() == CScreen::kAnchorTop ? "top" : "bottom");
  if (s.AtEnd()) out += " at-end";
  out += Format(" scroll %d labels ", s.ScrollState()) + Quoted(s.LeftLabel()) + " " + Quoted(s.RightLabel());
  return out;
}

}  // namespace tellmar::sim
