// What the editing-view base needs of the editor under a view: its edit commands, its selection and its text search.
#pragma once

#include <optional>
#include <string_view>

/// A stretch of an editor's text between two of its positions, start never
/// after end. Positions are the editor's own: stream positions of the HTML
/// editing component in the design view, character offsets of the text
/// editor in the source view. A span with equal ends is a place (a caret).
struct EditSpan {
  long start = 0;
  long end = 0;

  bool IsEmpty() const { return start == end; }
  friend bool operator==(const EditSpan&, const EditSpan&) = default;
};

/// Flags of IEditorSeam::FindTextFrom.
inline constexpr unsigned kEditFindWholeWord = 0x2;
inline constexpr unsigned kEditFindMatchCase = 0x4;

/// The editor a view stands on, as the editing-view base (CZorvekEditView)
/// reaches it. Everything the base does itself (change flags, commits, the
/// read-only rule, command enabling, find and replace with its wrap prompt,
/// the markers in the page text) is written once over these calls; each
/// editor answers them in its own positions. The design view answers over
/// the HTML editing component, the source view over its text editor.
///
/// What only one editor has (markup pointers and design-HTML marker
/// elements in the design view, marker offsets in the source view) stays
/// with that view: the base never needs it.
class IEditorSeam {
 public:
  // -- Commands ---------------------------------------------------------------

  /// Runs an edit command by name: "Cut", "Copy", "Paste" or "SelectAll"
  /// (the names compare exactly). False when the editor did not run it.
  virtual bool ExecEditCommand(std::string_view name) = 0;
  /// True when the command's value is on at the selection (a latched
  /// toggle); false when it is off, has no value or is unknown.
  virtual bool IsCommandOn(std::string_view name) = 0;
  /// Whether something is selected that Cut and Copy would take (more than
  /// a caret); no answer when the selection cannot be read (nothing loaded).
  virtual std::optional<bool> HasSelectedContent() = 0;

  // -- Selection and search -------------------------------------------------------

  /// The selection (a caret gives an empty span); no answer when there is
  /// neither a selection nor a caret.
  virtual std::optional<EditSpan> GetSelectionSpan() = 0;
  /// The whole text the user edits (the body of a design page, all of a
  /// source text); no answer when nothing is loaded.
  virtual std::optional<EditSpan> GetEditableSpan() = 0;
  /// The first match of `text` at or after `from`, up to the end of the
  /// editable text. `flags`: kEditFindWholeWord, kEditFindMatchCase.
  virtual std::optional<EditSpan> FindTextFrom(std::string_view text, long from, unsigned flags) = 0;
  /// Replaces the span by `text` (plain text) and answers the position just
  /// after the new text; no answer when the editor refused.
  virtual std::optional<long> ReplaceSpan(const EditSpan& span, std::string_view text) = 0;
  /// Makes the span the selection (an empty span puts the caret there).
  virtual bool SelectSpan(const EditSpan& span) = 0;

 protected:
  ~IEditorSeam() = default;
};
