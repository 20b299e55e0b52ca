// Test helpers for the editor: a host with a task queue and a clipboard, and selection placement.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "MarkupView.h"
#include "htmledit/HtmlEditor.h"

namespace htmledit_test {

using namespace tellmar::htmledit;

// Runs posted tasks when asked, like one turn of the event loop.
class TestHost : public IEditHost {
 public:
  void PostTask(std::function<void()> task) override { tasks.push_back(std::move(task)); }
  std::optional<std::string> GetClipboardText() override { return clipText; }
  std::optional<std::string> GetClipboardHtml() override { return clipHtml; }
  void SetClipboard(const std::string& text, const std::string& html) override {
    clipText = text;
    clipHtml = html.empty() ? std::nullopt : std::optional<std::string>(html);
  }
  std::vector<std::string> GetClipboardFiles() override { return clipFiles; }
  void RequestFocus() override { ++focusRequests; }
  void RunPending() {
    while (!tasks.empty()) {
      auto task = std::move(tasks.front());
      tasks.pop_front();
      task();
    }
  }

  std::deque<std::function<void()>> tasks;
  std::optional<std::string> clipText;
  std::optional<std::string> clipHtml;
  std::vector<std::string> clipFiles;
  int focusRequests = 0;
};

// An editor over `body` (an editable body), completed.
struct EditorFixture {
  explicit EditorFixture(const std::string& body, bool editable = true) : editor(host) {
    (void)editor.LoadXml("<html><head><title>t</title></head><body" +
                         std::string(editable ? " contenteditable=\"true\"" : "") + ">" + body + "</body></html>");
    host.RunPending();
  }
  Document& doc() { return editor.GetDocument(); }
  std::string Html() { return doc().Body()->InnerHtml(); }
  // Caret at '|', or a selection from '|' to '^' (marks written into the body as Show() writes it).
  void Select(const std::string& marked) {
    const std::size_t caret = marked.find('^');
    if (caret == std::string::npos) {
      editor.GetSelection().SetCaret(At(doc(), marked));
      return;
    }
    std::string first = marked, second = marked;
    first.erase(caret, 1);
    second.erase(second.find('|'), 1);
    second.replace(second.find('^'), 1, "|");
    editor.GetSelection().SetRange(At(doc(), first), At(doc(), second));
  }
  // The body with '|' at the selection's start and '^' at its end (when it has one).
  std::string Shown() {
    Selection& sel = editor.GetSelection();
    if (sel.GetType() == SelectionType::None) return Show(doc());
    if (sel.Start() == sel.End()) return Show(doc(), {sel.Start()});
    return Show(doc(), {sel.Start(), sel.End()});
  }
  // Types UTF-8 text one code point at a time.
  void Type(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
      const auto lead = static_cast<unsigned char>(text[i]);
      const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      char32_t c = len == 1 ? lead : lead & (0x3F >> (len - 1));
      for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      editor.KeyPress(c, {});
      i += len;
    }
  }

  TestHost host;
  HtmlEditor editor;
};

}  // namespace htmledit_test
