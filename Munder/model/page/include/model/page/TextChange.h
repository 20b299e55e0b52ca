// Undo records: one changed span of a page's raw text, and the typing record that merges a word.
#pragma once

#include <string>

class IMunderView;

/// One change of a text: the span [m_nOldStart, m_nOldStart + m_nOldLength)
/// of the text before became [m_nNewStart, m_nNewStart + m_nNewLength) after.
/// Offsets and lengths count bytes of the UTF-8 page text.
class CTextChange {
 public:
  virtual ~CTextChange() = default;

  /// Finds the one changed span between `oldText` and `newText` by a forward
  /// and a backward scan. FALSE (both spans emptied) when the texts are equal.
  virtual bool Diff(const std::string& oldText, const std::string& newText);
  /// Joins `next` when its change starts exactly where this one's new span
  /// ends; FALSE and nothing changed otherwise.
  virtual bool Append(const CTextChange& next);

  int m_nOldStart = 0;
  int m_nOldLength = 0;
  int m_nNewStart = 0;
  int m_nNewLength = 0;
  std::string m_strInserted;
  std::string m_strRemoved;
  IMunderView* m_pSender = nullptr;  ///< the view that sent the edit; kept, never read
};

/// A change typed by the user. Consecutive records merge while one word and
/// the blanks after it are typed, so that undo takes back a word at a time.
/// Word characters are ASCII letters and digits and every character beyond
/// ASCII but the no-break space (letters of other scripts); blanks are the
/// space and the no-break space; breaks are blanks, line ends, tab and form feed.
class CTypingChange : public CTextChange {
 public:
  /// As the base, and notes whether the inserted text holds a break.
  bool Diff(const std::string& oldText, const std::string& newText) override;
  /// Takes `next` into this (the newest) record when it continues the word
  /// being typed, or the blanks after it; FALSE when it starts a new step.
  bool MergeWordwise(const CTypingChange& next);

  bool m_bHasBreak = false;
  int m_nCaretBefore = -1;  ///< caret offset to restore on undo; -1 for none
  int m_nCaretAfter = -1;   ///< caret offset to restore on redo; -1 for none
};

/// The first position of a break character in `text` (blank, LF, CR, tab,
/// form feed or no-break space), or -1.
int FindBreak(const std::string& text);
