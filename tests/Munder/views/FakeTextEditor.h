// A plain-text editor behind the editor seam, and an editing view over it, for tests of the editing-view base.
#pragma once

#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "views/EditorSeam.h"
#include "views/ZorvekEditView.h"

namespace tellmar::test {

/// Edits one string: positions are byte offsets into it. Searches fold ASCII
/// case unless told to match it; a whole word has no letter or digit on
/// either side.
class FakeTextEditor : public IEditorSeam {
 public:
  bool ExecEditCommand(std::string_view name) override {
    commands.emplace_back(name);
    return loaded;
  }
  bool IsCommandOn(std::string_view name) override { return onCommands.count(std::string(name)) != 0; }
  std::optional<bool> HasSelectedContent() override {
    if (!loaded) return std::nullopt;
    return !selection.IsEmpty();
  }
  std::optional<EditSpan> GetSelectionSpan() override {
    if (!loaded) return std::nullopt;
    return selection;
  }
  std::optional<EditSpan> GetEditableSpan() override {
    if (!loaded) return std::nullopt;
    return EditSpan{0, static_cast<long>(text.size())};
  }
  std::optional<EditSpan> FindTextFrom(std::string_view what, long from, unsigned flags) override {
    const auto fold = [flags](char c) {
      return (flags & kEditFindMatchCase) ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    const auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = static_cast<std::size_t>(from); at + what.size() <= text.size(); ++at) {
      bool same = true;
      for (std::size_t i = 0; i < what.size() && same; ++i) same = fold(text[at + i]) == fold(what[i]);
      if (!same) continue;
      const std::size_t end = at + what.size();
      if ((flags & kEditFindWholeWord) &&
          ((at > 0 && isWord(text[at - 1])) || (end < text.size() && isWord(text[end])))) {
        continue;
      }
      return EditSpan{static_cast<long>(at), static_cast<long>(end)};
    }
    return std::nullopt;
  }
  std::optional<long> ReplaceSpan(const EditSpan& span, std::string_view with) override {
    text.replace(static_cast<std::size_t>(span.start), static_cast<std::size_t>(span.end - span.start), with);
    // The selection follows the text, as an editor's positions do.
    const long grown = static_cast<long>(with.size()) - (span.end - span.start);
    for (long* at : {&selection.start, &selection.end}) {
      if (*at >= span.end) {
        *at += grown;
      } else if (*at > span.start) {
        *at = span.start;
      }
    }
    return span.start + static_cast<long>(with.size());
  }
  bool SelectSpan(const EditSpan& span) override {
    selection = span;
    return true;
  }

  std::string text;
  EditSpan selection;
  bool loaded = true;
  std::vector<std::string> commands;
  std::set<std::string> onCommands;
};

/// An editing view over a FakeTextEditor. Its read-back is whatever the test
/// sets (nothing: the read-back fails); SetReadOnly sets the flag.
class TestEditView : public CZorvekEditView {
 public:
  TestEditView() { SetEditor(&editor); }

  BOOL GetMarkupWithMarkers(std::string& out) override {
    ++readBacks;
    if (!readBack) return FALSE;
    out = *readBack;
    return TRUE;
  }
  BOOL SetReadOnly(BOOL readOnly) override {
    const BOOL previous = IsReadOnly();
    SetReadOnlyFlag(readOnly != FALSE);
    return previous;
  }

  FakeTextEditor editor;
  std::optional<std::string> readBack;
  int readBacks = 0;
};

}  // namespace tellmar::test
