// Property rows: reading an attribute description and writing edited values back into the page's DOM.
#include "explorers/PropertyRow.h"

#include <strings.h>

#include <algorithm>
#include <vector>

#include "base/Utf8.h"
#include "explorers/PropertyDocument.h"
#include "interfaces/MunderLib.h"
#include "model/catalogue/ElementPropertiesDocument.h"
#include "model/services/ShellServices.h"
#include "model/text/ScriptLibrary.h"

namespace {

void ShowRefusal(const std::string& text) { GetPrompter().MessageBox(text, "", MB_OK | MB_ICONEXCLAMATION, 0); }

bool EqualNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Why a comment or instruction cannot hold `text` as its value, or "" when it can.
std::string ContentsRefusal(tellmar::xml::NodeType type, const std::string& text) {
  if (!tellmar::utf8::IsXmlText(text)) return "The text holds characters a page cannot contain.";
  if (type == tellmar::xml::NodeType::Comment) {
    if (text.find("--") != std::string::npos || text.back() == '-') {
      return "A comment cannot contain \"--\" or end with \"-\".";
    }
  } else if (text.find("?>") != std::string::npos) {
    return "A processing instruction cannot contain \"?>\".";
  }
  return {};
}

// Whether the page's DOM now fails its DTD with an error that `before`
// (its errors before the change) did not hold; each error there answers
// for one alike (same reason, same line).
bool BringsNewError(IPropertyDocument& document, std::vector<tellmar::xml::ParseError> before) {
  std::vector<tellmar::xml::ParseError> after;
  if (document.ValidateDom(after) != S_FALSE) return false;
  for (const tellmar::xml::ParseError& error : after) {
    const auto same = std::find_if(before.begin(), before.end(), [&](const tellmar::xml::ParseError& old) {
      return old.reason == error.reason && old.line == error.line;
    });
    if (same == before.end()) return true;
    before.erase(same);
  }
  return false;
}

}  // namespace

std::string ScriptMarkerFor(const CScriptLibrary& scripts, const std::string& text, int form) {
  std::string marker = scripts.FormatScriptBlock(text, form, nullptr, FALSE);
  if (marker.empty()) return {};
  // The marker covers the script alone; what follows it must not be lost.
  CScriptInfo kind;
  int parsedForm = 0;
  std::string decoded =
      scripts.ParseScriptBlock(form == CScriptLibrary::kInTagForm ? marker : "<!--" + marker + "-->", kind, parsedForm);
  if (decoded.empty() || decoded.size() > text.size()) return {};
  if (decoded.size() == text.size()) return marker;
  return form == CScriptLibrary::kInTagForm ? marker + text.substr(decoded.size()) : std::string();
}

bool CAttributeRow::LoadDescription(CElementPropertiesDocument& descriptions, const tellmar::xml::Node& description,
                                    const tellmar::xml::Node& element) {
  name_ = descriptions.GetValueString(description, "name", "");
  help_ = descriptions.GetValueString(description, "help", "");
  const std::string type = descriptions.GetValueString(description, "type", "");
  if (EqualNoCase(type, "edit")) {
    kind_ = kRowEdit;
  } else if (EqualNoCase(type, "boolean")) {
    kind_ = kRowChoice;
    values_ = "true|false|";
  } else if (EqualNoCase(type, "enum") || EqualNoCase(type, "editenum")) {
    kind_ = kRowChoice;
    values_ = descriptions.GetValueString(description, "values", "");
  } else if (EqualNoCase(type, "url")) {
    kind_ = kRowUrl;
  } else if (EqualNoCase(type, "color")) {
    kind_ = kRowColor;
  }
  element_ = element;
  // Pages are parsed without DTD defaulting, so a present attribute was written in the page.
  if (element_.Type() == tellmar::xml::NodeType::Element && !name_.empty() && element_.HasAttribute(name_)) {
    value_ = element_.GetAttribute(name_);
    if (document_ != nullptr && CScriptLibrary::ClassifyScriptText(value_) == CScriptLibrary::kInTagForm) {
      CScriptInfo kind;
      int form = 0;
      std::string script = document_->GetScripts().ParseScriptBlock(value_, kind, form);
      if (!script.empty()) value_ = script;
    }
  }
  return kind_ != kRowNone && !name_.empty();
}

void CAttributeRow::SetValue(const std::string& text) {
  if (text == value_) return;
  if (element_.IsNull()) {
    value_ = text;
    return;
  }
  if (!tellmar::utf8::IsXmlText(text)) {
    ShowRefusal("Unable to set attribute - the value holds characters a page cannot contain.");
    return;
  }
  // The DTD judges the value by the errors it brings into the page: errors
  // the page had before stay the author's, and a page without a DTD has
  // the same error before and after.
  std::vector<tellmar::xml::ParseError> before;
  const bool judged = document_ != nullptr && SUCCEEDED(document_->ValidateDom(before));
  const std::string previous = value_;
  value_ = text;
  if (text.empty()) {
    (void)element_.RemoveAttribute(name_);
  } else {
    std::string stored = text;
    if (document_ != nullptr) {
      std::string marker = ScriptMarkerFor(document_->GetScripts(), text, CScriptLibrary::kInTagForm);
      if (!marker.empty()) stored = marker;
    }
    if (!element_.SetAttribute(name_, stored).ok()) ShowRefusal("Unable to set attribute.");
  }
  if (judged && BringsNewError(*document_, std::move(before))) {
    // The page stays as it was, and the rebuilt rows show the real value
    // again. The DOM goes back before the message: while it shows, the
    // grid's editor loses the focus.
    value_ = previous;
    document_->RevertDom();
    ShowRefusal("Unable to set attribute - '" + text + "' is not a valid value according to the DTD.");
    return;
  }
  if (document_ != nullptr) document_->CommitDomChanges();
}

bool CContentsRow::Init(const tellmar::xml::Node& node) {
  node_ = node;
  kind_ = kRowContents;
  name_ = "(Contents)";
  value_ = node.Value();
  const std::string wrapped = "<!--" + value_ + "-->";
  if (document_ == nullptr || CScriptLibrary::ClassifyScriptText(wrapped) != CScriptLibrary::kCommentForm) {
    return false;
  }
  CScriptInfo kind;
  int form = 0;
  std::string script = document_->GetScripts().ParseScriptBlock(wrapped, kind, form);
  if (script.empty()) return false;
  value_ = script;
  return true;
}

void CContentsRow::SetValue(const std::string& text) {
  if (text == value_) return;
  if (node_.IsNull()) {
    value_ = text;
    return;
  }
  // A comment or instruction never becomes empty.
  std::string stored = text.empty() ? std::string(" ") : text;
  std::string marker;
  if (document_ != nullptr) marker = ScriptMarkerFor(document_->GetScripts(), stored, CScriptLibrary::kCommentForm);
  if (!marker.empty()) {
    stored = marker;
  } else if (std::string refusal = ContentsRefusal(node_.Type(), stored); !refusal.empty()) {
    ShowRefusal(refusal);
    return;
  }
  value_ = text;
  if (!node_.SetValue(stored).ok()) ShowRefusal("Unable to set the contents.");
  if (document_ != nullptr) document_->CommitDomChanges();
}

void CToolPropertiesRow::Init(const std::string& id) {
  id_ = id;
  FindTool();
  kind_ = kRowToolAction;
  name_ = "(Properties)";
}

void CToolPropertiesRow::FindTool() {
  if (document_ == nullptr) return;
  IMunderTool* tool = nullptr;
  if (document_->FindToolObject(id_, &tool) && tool != nullptr) tool_.Attach(tool);
}

void CToolPropertiesRow::DoAction() {
  if (!tool_) FindTool();
  if (!tool_) return;
  if (tool_->ShowPropertyDialog(nullptr) == S_OK && document_ != nullptr) document_->CommitDomChanges();
}
