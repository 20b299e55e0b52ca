// WML decks shaped like the ones authors write, for benchmarks that must not flatter us.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace bench {

namespace realistic_detail {

inline constexpr const char* kWords[] = {
    "news",     "weather", "today",   "forecast", "sport",    "results",  "league", "match",   "city",
    "traffic",  "update",  "menu",    "order",    "table",    "booking",  "ticket", "train",   "departs",
    "platform", "delayed", "minutes", "account",  "balance",  "offer",    "price",  "special", "contact",
    "support",  "opening", "hours",   "monday",   "friday",   "street",   "north",  "station", "museum",
    "cinema",   "tonight", "weekend", "events",   "download", "ringtone", "game",   "score",   "player",
    "goal",     "half",    "time",    "final",    "review",   "rating",   "stars",  "search",  "directory",
    "phone",    "email",   "message", "inbox",    "sent",     "draft",    "reply",  "forward", "delete"};

class Writer {
 public:
  Writer(std::uint32_t seed, bool namedEntities) : random_(seed), namedEntities_(namedEntities) {}

  std::size_t Pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_); }
  bool Chance(int percent) { return static_cast<int>(Pick(100)) < percent; }

  std::string Word() { return kWords[Pick(std::size(kWords))]; }

  std::string Words(std::size_t low, std::size_t high) {
    std::string out;
    const std::size_t count = low + Pick(high - low + 1);
    for (std::size_t i = 0; i < count; ++i) {
      if (i != 0) out += ' ';
      out += Word();
    }
    return out;
  }

  // A sentence with now and then an entity or a character reference, as
  // authors type them.
  std::string Sentence() {
    std::string out = Words(3, 9);
    if (!out.empty()) out[0] = static_cast<char>(out[0] - 'a' + 'A');
    if (Chance(10)) out += " &amp; " + Words(1, 3);
    if (Chance(6)) out += " &#169; " + Word();
    if (namedEntities_ && Chance(5)) out += "&nbsp;" + Word();
    return out + (Chance(15) ? "!" : ".");
  }

 private:
  std::mt19937 random_;
  bool namedEntities_;  // only a deck naming the DTD may use its entities
};

}  // namespace realistic_detail

/// A WML 1.1 deck of at least `bytes` bytes, valid against the WML 1.1 DTD,
/// whose cards differ from each other the way a real site's do: paragraphs of
/// varied text over several indented lines, formatting, links between cards,
/// images, select lists with options, input fields, tables, `do` elements
/// with tasks, comments and entities. The same `seed` gives the same deck.
inline std::string MakeRealisticDeck(std::size_t bytes, std::uint32_t seed = 1, bool docType = true) {
  realistic_detail::Writer w(seed, docType);
  std::string deck = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  if (docType) {
    deck += "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n";
  }
  deck +=
      "<wml>\n"
      "  <head>\n    <meta http-equiv=\"Cache-Control\" content=\"max-age=0\"/>\n  </head>\n"
      "  <template>\n    <do type=\"prev\" name=\"back\" label=\"Back\"><prev/></do>\n  </template>\n";
  const std::string closing = "</wml>\n";
  for (int card = 0; deck.size() + closing.size() < bytes; ++card) {
    const std::string id = "c" + std::to_string(card);
    const std::string next = "c" + std::to_string(card + 1);
    std::string c = "  <card id=\"" + id + "\" title=\"" + w.Words(1, 3) + "\">\n";
    if (w.Chance(30)) c += "    <!-- " + w.Words(2, 6) + " -->\n";
    if (w.Chance(35)) {
      c += "    <do type=\"accept\" label=\"" + w.Word() + "\">\n      <go href=\"#" + next + "\"/>\n    </do>\n";
    }
    const std::size_t paragraphs = 1 + w.Pick(4);
    for (std::size_t p = 0; p < paragraphs; ++p) {
      switch (w.Pick(6)) {
        case 0: {  // a select list after a label, options on their own lines
          const std::string name = "s" + std::to_string(card) + "_" + std::to_string(p);
          c += "    <p>" + w.Words(1, 2) + ":\n      <select name=\"" + name + "\" title=\"" + w.Word() + "\">\n";
          const std::size_t options = 2 + w.Pick(5);
          for (std::size_t o = 0; o < options; ++o) {
            c += "        <option value=\"" + std::to_string(o) + "\">" + w.Words(1, 3) + "</option>\n";
          }
          c += "      </select>\n    </p>\n";
          break;
        }
        case 1: {  // a form line with input fields
          const std::string name = "v" + std::to_string(card) + "_" + std::to_string(p);
          c += "    <p>\n      " + w.Words(1, 3) + ": <input name=\"" + name + "\" title=\"" + w.Word() +
               "\" format=\"*M\" maxlength=\"" + std::to_string(8 + w.Pick(24)) + "\"/><br/>\n      " + w.Word() +
               ": <input name=\"" + name + "b\" type=\"password\"/>\n    </p>\n";
          break;
        }
        case 2: {  // a table of a few rows
          const std::size_t columns = 2 + w.Pick(3);
          c += "    <p>\n      <table columns=\"" + std::to_string(columns) + "\">\n";
          const std::size_t rows = 2 + w.Pick(4);
          for (std::size_t r = 0; r < rows; ++r) {
            c += "        <tr>";
            for (std::size_t col = 0; col < columns; ++col) c += "<td>" + w.Words(1, 2) + "</td>";
            c += "</tr>\n";
          }
          c += "      </table>\n    </p>\n";
          break;
        }
        default: {  // running text over indented lines, with formatting, links and now and then a picture
          c += std::string("    <p") + (w.Chance(20) ? " align=\"center\"" : "") + ">\n";
          const std::size_t lines = 1 + w.Pick(4);
          for (std::size_t l = 0; l < lines; ++l) {
            c += "      " + w.Sentence();
            if (w.Chance(30)) c += " <b>" + w.Words(1, 2) + "</b>";
            if (w.Chance(20)) c += " <i>" + w.Word() + "</i>";
            if (w.Chance(25)) c += " <a href=\"#" + next + "\">" + w.Words(1, 3) + "</a>";
            if (w.Chance(8)) c += " <a href=\"page" + std::to_string(w.Pick(20)) + ".wml\">" + w.Word() + "</a>";
            if (w.Chance(12)) {
              c += "\n      <img src=\"img/" + w.Word() + ".wbmp\" alt=\"" + w.Word() + "\"/>";
            }
            if (l + 1 < lines && w.Chance(40)) c += "<br/>";
            c += "\n";
          }
          c += "    </p>\n";
          break;
        }
      }
    }
    c += "  </card>\n";
    deck += c;
  }
  return deck + closing;
}

}  // namespace bench
