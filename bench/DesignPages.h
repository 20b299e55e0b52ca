// Design pages of a given size and an editor holding one, for the editing component's benchmarks.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "htmledit/HtmlEditor.h"

namespace bench {

using namespace tellmar::htmledit;

// Runs posted tasks when asked, like a turn of the event loop.
class BenchHost : public IEditHost {
 public:
  // Only queues the task; nothing runs until Run is called, so the benchmark decides when posted
  // work happens.
  void PostTask(std::function<void()> task) override { tasks.push_back(std::move(task)); }
  // The clipboard is empty to the editor, and SetClipboard drops what it gets, so no run depends
  // on the desktop's clipboard or changes it.
  std::optional<std::string> GetClipboardText() override { return std::nullopt; }
  std::optional<std::string> GetClipboardHtml() override { return std::nullopt; }
  void SetClipboard(const std::string&, const std::string&) override {}
  void Run() {
    // Goes on until the queue is empty, so tasks posted by a running task run in the same call, in
    // the order posted.
    while (!tasks.empty()) {
      // Taken off the queue before it runs: a task that calls Run again would otherwise find
      // itself at the front and run twice.
      auto task = std::move(tasks.front());
      tasks.pop_front();
      task();
    }
  }
  std::deque<std::function<void()>> tasks;
};

// Styles for the classes that DesignPage writes: w-hide keeps the "go" inside each link out of the
// layout, and w-table, w-tr and w-td make plain div elements lay out as a table.
inline constexpr const char* kDesignCss =
    "body{margin:6px;font-family:sans-serif;font-size:10pt;color:#000000;background-color:#ffffff}"
    "p{margin:0px 0px 4px 0px} pre{margin:0px 0px 4px 0px;font-family:monospace;white-space:pre}"
    ".w-nowrap{white-space:nowrap} .w-hide{display:none}"
    ".w-lbl{color:#505050;font-size:8pt;font-weight:normal;font-style:normal;text-decoration:none}"
    "#i-wml-template{display:block;margin:0px 0px 8px 0px;padding:3px;border:1px dashed #6070b0;"
    "background-color:#f4f5ff}"
    ".i-wml-card{display:block;margin:0px 0px 8px 0px;padding:3px;border:1px solid #3a5a9a}"
    ".w-cardhead{display:block;margin:0px 0px 3px 0px;padding:1px 4px;background-color:#3a5a9a;color:#ffffff;"
    "font-weight:bold} .w-body{display:block}"
    "span.w-do,span.w-comment{display:inline-block;padding:0px 3px;border:1px solid #a0a0a0}"
    ".w-do{background-color:#fff3d0} .w-a,.w-anchor{color:#0000cc;text-decoration:underline}"
    ".w-table{display:table;border:1px dotted #a0a0a0} .w-tr{display:table-row}"
    ".w-td{display:table-cell;padding:1px 3px;border:1px dotted #c0c0c0}";

// A design page of about `bytes` bytes: cards of paragraphs with formatting,
// links, tasks, hidden markers and now and then a table.
inline std::string DesignPage(std::size_t bytes) {
  std::string page = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html><head><title>deck</title><style>" +
                     std::string(kDesignCss) +
                     "</style></head>\n<body id=\"i-iml-editablearea\" contenteditable=\"true\">\n"
                     "<div id=\"i-wml-template\"><div class=\"w-lbl\" contenteditable=\"false\">Template</div></div>\n";
  // The size is checked before each card, so the page ends up past `bytes` by at most one card and
  // the closing tags. A size no larger than the head gives a page without cards.
  for (int card = 0; page.size() < bytes; ++card) {
    const std::string n = std::to_string(card);
    page += "<div class=\"i-wml-card\" id=\"i-wml-card\" data-wml=\"card\" data-wml-id=\"c" + n +
            "\"><div class=\"w-lbl w-cardhead\" contenteditable=\"false\">Card c" + n +
            "</div><div class=\"w-body\">\n";
    for (int p = 0; p < 8; ++p) {
      page += "<p data-wml-mode=\"wrap\">Welcome to card " + n + ", paragraph " + std::to_string(p) +
              ". Some <b>bold words</b> and <i>italic ones</i> before a <span class=\"w-a\" data-wml=\"a\" "
              "contenteditable=\"false\">link to the next card<span class=\"w-hide\">go</span></span> and a task "
              "<span class=\"w-do\" contenteditable=\"false\">do: prev</span> with more text that wraps over "
              "the width of the view.<br/>A second line after a break.</p>\n";
    }
    // Cards 0, 4, 8 and so on get a table of two rows by two cells after their paragraphs.
    if (card % 4 == 0) {
      page += "<div class=\"w-table\"><div class=\"w-tr\"><div class=\"w-td\">cell a" + n +
              "</div><div class=\"w-td\">cell b</div></div><div class=\"w-tr\"><div class=\"w-td\">cell c</div>"
              "<div class=\"w-td\">cell d</div></div></div>\n";
    }
    page += "</div></div>\n";
  }
  return page + "</body></html>\n";
}

// The page of about `bytes` bytes, made once.
inline const std::string& Page(long bytes) {
  // Kept for the life of the program. A map's entries stay where they are when others are added,
  // so references handed out earlier remain good.
  static std::map<long, std::string> pages;
  auto it = pages.find(bytes);
  if (it == pages.end()) it = pages.emplace(bytes, DesignPage(static_cast<std::size_t>(bytes))).first;
  return it->second;
}

// An editor holding the design page of about `bytes` bytes.
struct Editor {
  explicit Editor(long bytes) : editor(host) {
    (void)editor.LoadXml(Page(bytes));
    // Runs what loading has posted, so that this work is done before the constructor returns and
    // does not fall into a later Run.
    host.Run();
  }
  // A caret place inside the middle paragraph of the page.
  long MiddleCaret() {
    Document& doc = editor.GetDocument();
    const auto paragraphs = doc.ElementsByTagName("p");
    // With three cards there are 24 paragraphs, and index 12 is paragraph 4 of card 1. The page
    // needs at least one card, or there is no paragraph to index.
    return doc.BeginCp(*paragraphs[paragraphs.size() / 2]) + 10;
  }
  // Declared before the editor, which is constructed with it: the host is then made first and
  // destroyed last.
  BenchHost host;
  HtmlEditor editor;
};

}  // namespace bench
