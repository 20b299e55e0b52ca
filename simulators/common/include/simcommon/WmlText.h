// Text of a deck as the simulators read it: white space folded, variables substituted, characters the phone has.
#pragma once

#include <string>
#include <string_view>

class CVariableTable;

namespace tellmar::sim {

/// White space at the start of `text` becomes one blank, so does white space
/// at its end; every other tab, CR and LF becomes a blank. Text of nothing
/// but white space becomes one blank.
std::string FoldWhiteSpace(std::string_view text);

/// Replaces variable references by their values in one pass from left to
/// right: "$$" stands for "$"; "$(name)" and "$(name:conversion)" (the
/// conversion is not applied) run to the closing parenthesis, or to the end
/// when there is none; any other "$name" runs to the next blank or the end. A
/// "$" that ends the text is dropped; a variable without value gives "".
/// Inserted values are not scanned again.
std::string SubstituteVariables(std::string_view text, const CVariableTable& variables);

/// The phone's characters are the codes 0 to 255, one byte each: the UTF-8
/// `text` as such bytes, every character beyond them as '?'. A byte that
/// starts no UTF-8 sequence stands for the character of its code.
std::string NarrowText(std::string_view text);

/// Bytes of the phone's characters as UTF-8, for drawing and for the text of lines.
std::string WidenText(std::string_view narrow);

}  // namespace tellmar::sim
