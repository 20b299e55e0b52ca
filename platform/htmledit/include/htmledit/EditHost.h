// What the editing component needs from its host: the event loop, the clipboard, focus, printing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tellmar::htmledit {

/// The host of an editor (the widget, or a test). The few calls that need a
/// window or the desktop go through here.
class IEditHost {
 public:
  /// Runs `task` on a later turn of the event loop ("document complete").
  virtual void PostTask(std::function<void()> task) = 0;

  /// The clipboard's plain text, when it holds any.
  virtual std::optional<std::string> GetClipboardText() = 0;
  /// Our own HTML flavour on the clipboard (what our Copy put there), when any.
  virtual std::optional<std::string> GetClipboardHtml() = 0;
  /// Puts a copy on the clipboard as plain text and as our own HTML.
  virtual void SetClipboard(const std::string& text, const std::string& html) = 0;
  /// The local files on the clipboard (a file manager's copy); none by default.
  virtual std::vector<std::string> GetClipboardFiles() { return {}; }

  /// An element asked for the focus (element.focus()); the widget takes it.
  virtual void RequestFocus() {}
  /// The caret should be brought into view.
  virtual void ScrollCaretIntoView() {}
  /// The print command ran.
  virtual bool Print() { return false; }

 protected:
  ~IEditHost() = default;
};

}  // namespace tellmar::htmledit
