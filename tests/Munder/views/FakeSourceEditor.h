// A text editor for the source view in tests: the plain fake editor, with what the view loads and marks recorded.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "FakeTextEditor.h"
#include "views/SourceView.h"

namespace tellmar::test {

// A text editor for the source view: the plain fake editor, with what the
// view loads and marks recorded.
class FakeSourceEditor : public ISourceEditor {
 public:
  bool ExecEditCommand(std::string_view name) override { return plain.ExecEditCommand(name); }
  bool IsCommandOn(std::string_view name) override { return plain.IsCommandOn(name); }
  std::optional<bool> HasSelectedContent() override { return plain.HasSelectedContent(); }
  std::optional<EditSpan> GetSelectionSpan() override { return plain.GetSelectionSpan(); }
  std::optional<EditSpan> GetEditableSpan() override { return plain.GetEditableSpan(); }
  std::optional<EditSpan> FindTextFrom(std::string_view text, long from, unsigned flags) override {
    return plain.FindTextFrom(text, from, flags);
  }
  std::optional<long> ReplaceSpan(const EditSpan& span, std::string_view text) override {
    return plain.ReplaceSpan(span, text);
  }
  bool SelectSpan(const EditSpan& span) override { return plain.SelectSpan(span); }

  void LoadText(const CTokenizedSource& source) override {
    plain.text = source.text;
    plain.selection = {};
    ++loads;
  }
  void Restyle(const CTokenizedSource& source) override { restyledText = source.text; }
  void ReplaceText(const CTokenizedSource& source, const TokenEdit& edit) override {
    if (edit.removed == 0 && edit.inserted == 0) {
      // Colours only: the text, the selection and the scroll position stay.
      restyledText = source.text;
      return;
    }
    plain.text.replace(
        static_cast<std::size_t>(edit.from), static_cast<std::size_t>(edit.removed),
        source.text.substr(static_cast<std::size_t>(edit.from), static_cast<std::size_t>(edit.inserted)));
    plain.selection = {};
    ++loads;
    ++replacements;
  }
  std::string_view GetText() override { return plain.text; }
  void ApplyStyles(const SourceStyleSet&, bool ro) override { readOnly = ro; }
  void MarkErrorLine(int line) override { errorLine = line; }
  bool HasFocus() override { return focused; }
  void TakeFocus() override {
    focused = true;
    ++focusTaken;
  }

  FakeTextEditor plain;
  int loads = 0;
  int replacements = 0;
  std::string restyledText;
  bool readOnly = false;
  int errorLine = -1;
  bool focused = false;
  int focusTaken = 0;
};

}  // namespace tellmar::test
