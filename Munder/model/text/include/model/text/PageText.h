// Page text helpers: the two special characters and the DOCTYPE declaration.
#pragma once

#include <string>

/// A copy with every no-break space (U+00A0) written "&nbsp;" and every soft
/// hyphen (U+00AD) written "&shy;" in element content and attribute values;
/// comments, CDATA sections, processing instructions and the DOCTYPE keep
/// their characters as they are (there an entity would change the text).
std::string EncodeSpecialChars(const std::string& text);

/// The text's DOCTYPE declaration without its angle brackets (up to an
/// internal subset's "["), or "" when it has none at the top level.
/// `position` receives where the declaration begins (just after its "<"), or
/// where one belongs: after the XML declaration, else 0.
std::string FindDocTypeDeclaration(const std::string& text, int& position);

/// True while the user setting DTDSwitching of section Settings is "off"
/// (any case): pages and style sheets then keep the DOCTYPE they name.
bool DtdSwitchingOff();

/// Exchanges the text's DOCTYPE declaration, unless the user setting
/// DTDSwitching of section Settings is "off" (any case).
/// Forward (towards `otherDecl`, nothing when it is empty): a text that names
/// `otherDecl` already is left as it is; otherwise its declaration (or none,
/// "") becomes `ownDecl` and is replaced by `otherDecl`, or "<otherDecl>" is
/// put where a DOCTYPE belongs.
/// Back (towards `ownDecl`): `otherDecl` in the text is replaced by
/// `ownDecl`, or, with `ownDecl` empty, removed with its brackets; a text
/// naming anything else is left as it is, and `otherDecl` is never learnt
/// from it, except that an empty `otherDecl` takes whatever the text names.
/// Switching a text twice the same way therefore changes nothing more. Only
/// the declaration itself is touched, never a copy of its text elsewhere (in
/// a comment or a script).
void SwitchDocType(std::string& text, bool forward, std::string& ownDecl, std::string& otherDecl);

/// The declaration that stands in a page while it is edited, naming the
/// platform's local DTD: !DOCTYPE <documentElement, "html" when empty>
/// SYSTEM "<entityDtd>". Empty when there is no DTD, or when its path holds a
/// quotation mark (it could not be written in the declaration).
std::string EditingDocTypeDeclaration(const std::string& documentElement, const std::string& entityDtd);

/// Gives `text` (a transform's output) the XML declaration and DOCTYPE
/// declaration of `page` in place of its own, at the start, with the blank
/// text the page has between the two and a line end after them; what `page`
/// lacks, `text` loses.
void RestorePageProlog(std::string& text, const std::string& page);
