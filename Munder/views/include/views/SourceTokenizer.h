// The source view's tokenizer: one pass over page mark-up giving coloured HTML or the editor's text with its token runs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Token classes of the source view, by number; the number is the
/// tokenizer's state and the index of the class name.
enum TokenClass : std::uint8_t {
  csText = 0,
  csAttrName = 1,
  csAttrValue = 2,
  csComment = 3,
  csTagName = 4,
  csEntity = 5,
  csOperator = 6,
  csScript = 7,
  csTagDelim = 8,
  csUnknown = 9,
  csQuotedValue = 10,
  csTab = 11,
  csScriptDelim = 12,
  csCommentDelim = 13,
};
inline constexpr int kTokenClassCount = 14;

/// The class's name as it stands in the HTML and the style block.
std::string_view TokenClassName(int tokenClass);

/// Identifiers a span may carry.
enum class SpanId : std::uint8_t { kNone, kFirstPos, kXmlDec, kEndTag };

/// One span of the tokenized text, in byte offsets of the editor text.
struct TokenRun {
  std::int32_t start = 0;
  std::int32_t end = 0;
  TokenClass tokenClass = csText;
  SpanId id = SpanId::kNone;
};

/// The tokenizer's state where a line of the editor text begins: what
/// tokenizing again from there needs.
struct TokenLine {
  std::int32_t input = 0;  ///< offset in the prepared mark-up
  std::int32_t text = 0;   ///< offset in the editor text
  std::int32_t run = 0;    ///< the run open there
  std::uint8_t state = csText;
  bool script = false;
};

/// A page text as the source view's editor holds it: the mark-up with its
/// no-break spaces and soft hyphens written as "&nbsp;" and "&shy;", carriage
/// returns dropped and the marker instructions taken out; every span the
/// coloured HTML would have, in order (empty ones too); and where the
/// markers stood (-1 when absent).
struct CTokenizedSource {
  std::string text;
  std::vector<TokenRun> runs;
  long caret = -1;
  long selStart = -1;
  long selEnd = -1;
  // For tokenizing again after an edit: the mark-up as it was tokenized and
  // the state at every line start (the first line's included).
  std::string input;
  std::vector<TokenLine> lines;
};

/// Tokenizes `markup` for the editor. `positions` are offsets into `markup`
/// that come back as offsets into the editor text (in place).
CTokenizedSource TokenizeMarkup(std::string_view markup, std::span<long> positions = {});

/// What tokenizing again changed in the editor text: `removed` bytes at
/// `from` became `inserted` bytes, and the runs were made again over
/// [restyleFrom, restyleTo) of the new text, which holds the edit; outside
/// it the text and its runs are as they were, moved by the edit.
struct TokenEdit {
  long from = 0;
  long removed = 0;
  long inserted = 0;
  long restyleFrom = 0;
  long restyleTo = 0;
};

/// Tokenizes `markup`, a new text of the one `source` holds, into `source`:
/// the same as TokenizeMarkup, but only from the line of the first change
/// to the first line start after the last change where the tokenizer's
/// state is as it was, so that an edit of a long page costs about its lines.
/// Gives what changed, or nothing when the whole text was tokenized again or
/// the change was taken in two steps (a stretch moved far).
std::optional<TokenEdit> RetokenizeMarkup(CTokenizedSource& source, std::string_view markup);

/// The coloured HTML of `markup`: with `fragment` false a whole document
/// whose head holds `styleBlock`, else only the body's content.
std::string ColorizeMarkup(std::string_view markup, std::string_view styleBlock, bool fragment);

/// Replaces every no-break space by "&nbsp;", every soft hyphen by "&shy;"
/// (so that these invisible characters show) and drops carriage returns;
/// `positions` into the text are moved with it. False when nothing changed.
bool PrepareSourceText(std::string_view markup, std::string& out, std::span<long> positions);
