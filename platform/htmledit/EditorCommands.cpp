// The editing component's commands: by name and by id, with their states and values.
#include <algorithm>
#include <array>

#include "CaretMotion.h"
#include "EditActions.h"
#include "Formatting.h"
#include "Utf8.h"
#include "htmledit/HtmlEditor.h"

namespace tellmar::htmledit {

namespace {

// Runs the editing commands, called by name or by number, and reports their state and value. Both
// routes search one table and end in a Command number, which RunCommand, StatusOf and ValueOf work
// from. RunCommand asks StatusOf first, so what is supported or enabled is decided in one place.
// Changes to the content run as lambdas inside RunEdit; the inline ones set the selection again
// from the span they get back, since their edits move positions. At a bare caret there is nothing
// to wrap, so turning a format on is left pending with the edit actions.
enum Command : int {
  kUnknown = 0,
  kCut,
  kCopy,
  kPaste,
  kDelete,
  kSelectAll,
  kUnselect,
  kUndo,
  kRedo,
  kBold,
  kItalic,
  kUnderline,
  kStrikeThrough,
  kTeleType,
  kFontSize,
  kForeColor,
  kRemoveFormat,
  kJustifyLeft,
  kJustifyCenter,
  kJustifyRight,
  kInsertOrderedList,
  kInsertUnorderedList,
  kIndent,
  kOutdent,
  kPrint,
  kSetTextColor,
  kAutoUrlDetect,
  kRespectVisibility,
};

struct CommandInfo {
  std::string_view name;
  // 0 marks a command that can be reached by name only.
  std::uint32_t id;
  Command command;
};

// Commands that StatusOf calls unsupported are listed too: "Indent" is then answered with
// Unsupported, while a misspelt name gets NotFound. The size must grow with the rows, or a new row
// does not compile.
constexpr std::array<CommandInfo, 27> kCommands = {{
    {"Cut", 0, kCut},
    {"Copy", 0, kCopy},
    {"Paste", 0, kPaste},
    {"Delete", 0, kDelete},
    {"SelectAll", 0, kSelectAll},
    {"Unselect", 0, kUnselect},
    {"Undo", 0, kUndo},
    {"Redo", 0, kRedo},
    {"Bold", cmdid::kBold, kBold},
    {"Italic", cmdid::kItalic, kItalic},
    {"Underline", cmdid::kUnderline, kUnderline},
    {"StrikeThrough", cmdid::kStrikeThrough, kStrikeThrough},
    {"TeleType", cmdid::kTeleType, kTeleType},
    {"FontSize", cmdid::kFontSize, kFontSize},
    {"ForeColor", 0, kForeColor},
    {"RemoveFormat", 0, kRemoveFormat},
    {"JustifyLeft", 0, kJustifyLeft},
    {"JustifyCenter", 0, kJustifyCenter},
    {"JustifyRight", 0, kJustifyRight},
    {"InsertOrderedList", 0, kInsertOrderedList},
    {"InsertUnorderedList", 0, kInsertUnorderedList},
    {"Indent", 0, kIndent},
    {"Outdent", 0, kOutdent},
    {"Print", cmdid::kPrint, kPrint},
    {"SetTextColor", cmdid::kSetTextColor, kSetTextColor},
    {"AutoUrlDetectMode", cmdid::kAutoUrlDetectMode, kAutoUrlDetect},
    {"RespectVisibilityInDesign", cmdid::kRespectVisibilityInDesign, kRespectVisibility},
}};

Command ByName(std::string_view name) {
  for (const CommandInfo& c : kCommands) {
    if (utf8::EqualsNoCase(c.name, name)) return c.command;
  }
  return kUnknown;
}

Command ById(std::uint32_t id) {
  for (const CommandInfo& c : kCommands) {
    // The test against 0 matters because many rows hold 0: without it, id 0 would run Cut, the
    // first row.
    if (c.id == id && id != 0) return c.command;
  }
  return kUnknown;
}

// The toggles: which elements mean "on", and which one the command makes.
struct FormatToggle {
  Command command;
  // A format with a single element name repeats it, so the test can compare both entries without a
  // special case.
  std::array<std::string_view, 2> names;
  // Has to be one of `names`; otherwise the command would not recognise its own element as "on"
  // and could not turn it off again.
  std::string_view make;
};

constexpr std::array<FormatToggle, 5> kToggles = {{
    {kBold, {"b", "strong"}, "b"},
    {kItalic, {"i", "em"}, "i"},
    {kUnderline, {"u", "u"}, "u"},
    {kStrikeThrough, {"strike", "s"}, "strike"},
    {kTeleType, {"tt", "tt"}, "tt"},
}};

// Null for a command that is not a toggle, which RunCommand and ValueOf use as their test. The
// pointer leads into the static table and so stays valid.
const FormatToggle* ToggleOf(int command) {
  for (const FormatToggle& t : kToggles) {
    if (t.command == command) return &t;
  }
  return nullptr;
}

// The test keeps a reference to `toggle`, so pass an entry of kToggles: a pending format may hold
// the test after the command has returned.
ElementTest NamedTest(const FormatToggle& toggle) {
  return
      [&toggle](const Element& el) { return el.LocalName() == toggle.names[0] || el.LocalName() == toggle.names[1]; };
}

bool IsFontWith(const Element& el, std::string_view attribute) {
  return el.LocalName() == "font" && el.HasAttribute(attribute);
}

// A font element that carries more than `attribute` loses only that attribute.
std::function<bool(Element&)> StripAttribute(std::string attribute) {
  return [attribute](Element& el) {
    // With size and color on one font, only the named attribute goes and true is returned. A font
    // with a single attribute, or a big or small element, gives false and is left as it is here.
    if (el.LocalName() != "font" || el.Attributes().size() < 2) return false;
    el.RemoveAttribute(attribute);
    return true;
  };
}

bool IsRemovableFormat(const Element& el) {
  static constexpr std::array<std::string_view, 11> kNames = {"b",     "i",    "u",  "em",     "strong", "big",
                                                              "small", "font", "tt", "strike", "s"};
  if (std::find(kNames.begin(), kNames.end(), el.LocalName()) == kNames.end()) return false;
  for (const Attribute& a : el.Attributes()) {
    // An element with a class or a data-wml attribute carries more than plain formatting, so
    // RemoveFormat keeps it: `<b class="x">` stays, `<b>` goes.
    if (a.name == "class" || a.name.starts_with("data-wml")) return false;
  }
  return true;
}

std::optional<std::string> TextArgument(const CommandValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  // Numbers become text so that 5 and "5" pass through the same parser. Any other kind of value
  // gives no argument.
  if (const auto* n = std::get_if<std::int32_t>(&value)) return std::to_string(*n);
  return std::nullopt;
}

}  // namespace

// --- Entry points -------------------------------------------------------------------------

Status HtmlEditor::ExecCommand(std::string_view name, const CommandValue& value) {
  const Command command = ByName(name);
  if (command == kUnknown) return Status::Error(ErrorKind::NotFound, "Unknown command: " + std::string(name));
  return RunCommand(command, value);
}

Result<CommandValue> HtmlEditor::QueryCommandValue(std::string_view name) {
  const Command command = ByName(name);
  if (command == kUnknown) return Status::Error(ErrorKind::NotFound, "Unknown command: " + std::string(name));
  return ValueOf(command);
}

// There is no error path here: an unknown name becomes kUnknown, for which StatusOf returns the
// default state.
CommandState HtmlEditor::QueryCommandStatus(std::string_view name) { return StatusOf(ByName(name)); }

Status HtmlEditor::Exec(std::uint32_t id, const CommandValue& value) {
  const Command command = ById(id);
  if (command == kUnknown) return Status::Error(ErrorKind::NotFound, "Unknown command id " + std::to_string(id));
  return RunCommand(command, value);
}

CommandState HtmlEditor::QueryStatus(std::uint32_t id) { return StatusOf(ById(id)); }

// --- Status and values ----------------------------------------------------------------------

CommandState HtmlEditor::StatusOf(int command) {
  CommandState state;
  if (command == kUnknown || command == kInsertOrderedList || command == kInsertUnorderedList || command == kIndent ||
      command == kOutdent || command == kSetTextColor) {
    return state;  // lists, indentation and the colour dialog are not part of this component
  }
  state.supported = true;
  const SelectionType type = selection_.GetType();
  // A caret does not count as selected, which is what separates Cut and Copy from Delete below.
  const bool selected = type == SelectionType::Text || type == SelectionType::Control;
  // Both ends must be editable. The type is tested first, so the ends are not asked for when there
  // is no selection.
  const bool editable =
      type != SelectionType::None && actions_->CanEditAt(selection_.Start()) && actions_->CanEditAt(selection_.End());
  switch (command) {
    case kCut:
    case kDelete: state.enabled = editable && (selected || command == kDelete); break;
    case kCopy: state.enabled = selected; break;
    case kPaste: state.enabled = editable; break;
    case kSelectAll:
    case kUnselect:
    case kPrint: state.enabled = true; break;
    case kUndo: state.enabled = CanUndo(); break;
    case kRedo: state.enabled = CanRedo(); break;
    case kAutoUrlDetect:
      state.enabled = true;
      state.latched = autoUrlDetect_;
      break;
    case kRespectVisibility:
      state.enabled = true;
      state.latched = respectVisibility_;
      break;
    default: {  // formatting
      state.enabled = editable && type != SelectionType::Control;
      // Only a value that is a true bool latches the command. Font size and colour answer with
      // numbers, so they do not show as pressed.
      const auto value = ValueOf(command);
      const auto* on = value.ok() ? std::get_if<bool>(&*value) : nullptr;
      state.latched = on && *on;
      break;
    }
  }
  return state;
}

Result<CommandValue> HtmlEditor::ValueOf(int command) {
  // Without a selection both ends fall back to the caret position, which may be negative; each
  // case below handles that before using it.
  const long from = selection_.GetType() == SelectionType::None ? selection_.CaretPosition() : selection_.Start();
  const long to = selection_.GetType() == SelectionType::None ? from : selection_.End();
  if (const FormatToggle* toggle = ToggleOf(command)) {
    if (from < 0) return CommandValue(false);
    const ElementTest test = NamedTest(*toggle);
    // A pending format counts as on, so Bold reads as pressed right after it was chosen at a
    // caret, before a character is typed.
    return CommandValue(IsFormatted(doc_, from, to, test) || actions_->HasPendingFormat(test));
  }
  switch (command) {
    case kFontSize: {
      // Size 3 is the one RunCommand writes without a font element, so it also serves as the
      // answer where there is no position.
      if (from < 0) return CommandValue(std::int32_t{3});
      const auto size = FontSizeIn(doc_, from, to);
      return size ? CommandValue(static_cast<std::int32_t>(*size)) : CommandValue();
    }
    case kForeColor: return CommandValue(static_cast<std::int32_t>(from < 0 ? 0 : ForeColorAt(doc_, from)));
    case kJustifyLeft: return CommandValue(from >= 0 && AlignmentOf(from) == "left");
    case kJustifyCenter: return CommandValue(from >= 0 && AlignmentOf(from) == "center");
    case kJustifyRight: return CommandValue(from >= 0 && AlignmentOf(from) == "right");
    default: return CommandValue(false);
  }
}

// Keeps the last answer, because the three Justify commands ask about the same position in turn:
// left, center and right then cost one lookup. A change of document generation, style object or
// position makes it stale. The returned reference holds its text only until the next lookup
// replaces the entry.
const std::string& HtmlEditor::AlignmentOf(long cp) {
  const IElementStyle* style = &doc_.Style();
  if (!alignment_ || alignment_->generation != doc_.Generation() || alignment_->style != style ||
      alignment_->at != cp) {
    ++alignmentLookups_;
    alignment_ = AlignmentFound{doc_.Generation(), style, cp, AlignmentAt(doc_, cp)};
  }
  return alignment_->value;
}

// --- Running -------------------------------------------------------------------------------

bool HtmlEditor::Toggle(int command) {
  const FormatToggle& toggle = *ToggleOf(command);
  const ElementTest test = NamedTest(toggle);
  const auto make = [this, &toggle] { return doc_.CreateElement(toggle.make); };
  if (selection_.GetType() == SelectionType::Caret) {
    const long caret = selection_.CaretPosition();
    if (!IsFormatted(doc_, caret, caret, test)) {
      actions_->AddPendingFormat(make, test);
      return false;
    }
    // Off at a caret: step out of the formatting, splitting it where needed.
    Element* outer = nullptr;
    // Climbs through the inline elements up to the block or editing host and remembers the
    // outermost match. With `<b><i><strong>` around the caret that is the b, so leaving it leaves
    // the strong as well.
    for (Element* el = doc_.ScopeAt(caret); el && !IsBlock(doc_, *el) && !IsEditingHost(doc_, *el); el = el->Parent()) {
      if (test(*el)) outer = el;
    }
    if (!outer) return false;
    ElementPtr keep = std::static_pointer_cast<Element>(outer->shared_from_this());
    // Must be worked out before the split. If the element begins at 10, its content starts at 11:
    // a caret at 11 moves to 10, in front of the element, and any other caret moves to the end of
    // the first part.
    const bool atStart = caret == doc_.BeginCp(*outer) + 1;
    SplitUpTo(doc_, *outer, caret, false);
    selection_.SetCaret(atStart ? doc_.BeginCp(*keep) : doc_.EndCp(*keep));
    return true;
  }
  Span span{selection_.Start(), selection_.End()};
  // Turns the format off only if IsFormatted accepts the whole span; otherwise it is applied to
  // all of it.
  span = IsFormatted(doc_, span.from, span.to, test) ? RemoveInline(doc_, span, test) : ApplyInline(doc_, span, make);
  selection_.SetRange(span.from, span.to);
  return true;
}

Status HtmlEditor::RunCommand(int command, const CommandValue& value) {
  const CommandState state = StatusOf(command);
  if (!state.supported) return Status::Error(ErrorKind::Unsupported, "This command is not available here.");
  switch (command) {
    // These commands return before the check of `enabled`, so a clipboard event reaches its
    // handlers even where the selection is not editable. Their own results are not passed on.
    case kCut: ClipboardCommand(dispid::kCut); return Status::Ok();
    case kCopy: ClipboardCommand(dispid::kCopy); return Status::Ok();
    case kPaste: ClipboardCommand(dispid::kPaste); return Status::Ok();
    case kUndo: Undo(); return Status::Ok();
    case kRedo: Redo(); return Status::Ok();
    case kUnselect: selection_.Empty(); return Status::Ok();
    case kPrint:
      return host_.Print() ? Status::Ok() : Status::Error(ErrorKind::Unsupported, "Printing is not available.");
    case kAutoUrlDetect:
    case kRespectVisibility: {
      const auto* on = std::get_if<bool>(&value);
      (command == kAutoUrlDetect ? autoUrlDetect_ : respectVisibility_) = on ? *on : true;
      return Status::Ok();
    }
    case kSelectAll: {
      // Position 0 stands in when there is no caret. The selection then runs between the edges of
      // the editing host found from there.
      const long at = selection_.CaretPosition() >= 0 ? selection_.CaretPosition() : 0;
      selection_.SetRange(HostEdge(doc_, at, false), HostEdge(doc_, at, true));
      return Status::Ok();
    }
    default: break;
  }
  // Everything below changes content or formatting and relies on this check. For formatting it
  // also rules out a control selection, so the span is a caret or a text range.
  if (!state.enabled) return Status::Error(ErrorKind::AccessDenied, "The selection cannot be edited.");
  if (command == kDelete) {
    RunEdit(UndoKind::Edit, [this] {
      return selection_.GetType() == SelectionType::Caret ? actions_->DeleteForward()
                                                          : actions_->DeleteSelection(DeleteMode::Edit);
    });
    return Status::Ok();
  }
  if (ToggleOf(command)) {
    RunEdit(UndoKind::Edit, [&] { return Toggle(command); });
    return Status::Ok();
  }
  const Span span{selection_.Start(), selection_.End()};
  const bool caretOnly = span.from == span.to;
  switch (command) {
    case kFontSize: {
      const auto text = TextArgument(value);
      const auto size = text ? ParseFontSize(*text) : std::nullopt;
      // Bad arguments are refused before RunEdit, so they start no edit.
      if (!size) return Status::Error(ErrorKind::Invalid, "The font size must be a number from 1 to 7.");
      // big and small count as sizes, so choosing a size replaces them too and does not add to
      // them.
      const auto isSize = [](const Element& el) {
        return el.LocalName() == "big" || el.LocalName() == "small" || IsFontWith(el, "size");
      };
      // The number is captured by value because a pending format calls this after the command has
      // returned.
      const auto make = [this, n = *size] {
        ElementPtr font = doc_.CreateElement("font");
        font->SetAttribute("size", std::to_string(n));
        return font;
      };
      RunEdit(UndoKind::Edit, [&] {
        if (caretOnly) {
          if (*size != 3) actions_->AddPendingFormat(make, isSize);
          return false;
        }
        // Old sizes go first so that they do not nest. Choosing 3 on `<font size="5" color="red">`
        // strips the size, keeps the font for its colour and adds nothing.
        Span s = RemoveInline(doc_, span, isSize, StripAttribute("size"));
        if (*size != 3) s = ApplyInline(doc_, s, make);
        selection_.SetRange(s.from, s.to);
        return true;
      });
      return Status::Ok();
    }
    case kForeColor: {
      std::optional<std::string> color;
      // A number and a text each have their own ColorText; a value of any other type leaves
      // `color` empty and is refused.
      if (const auto* n = std::get_if<std::int32_t>(&value)) color = ColorText(*n);
      if (const auto* t = std::get_if<std::string>(&value)) color = ColorText(*t);
      if (!color) return Status::Error(ErrorKind::Invalid, "The colour is not one this component reads.");
      const auto isColor = [](const Element& el) { return IsFontWith(el, "color"); };
      const auto make = [this, c = *color] {
        ElementPtr font = doc_.CreateElement("font");
        font->SetAttribute("color", c);
        return font;
      };
      RunEdit(UndoKind::Edit, [&] {
        if (caretOnly) {
          actions_->AddPendingFormat(make, isColor);
          return false;
        }
        Span s = RemoveInline(doc_, span, isColor, StripAttribute("color"));
        // Uses the span that RemoveInline returned, since removing elements may have moved the
        // original ends.
        s = ApplyInline(doc_, s, make);
        selection_.SetRange(s.from, s.to);
        return true;
      });
      return Status::Ok();
    }
    case kRemoveFormat:
      RunEdit(UndoKind::Edit, [&] {
        // At a caret this is the command's whole effect. With a range, formats chosen earlier must
        // not come back with the next typed character.
        actions_->ClearPending();
        if (caretOnly) return false;
        const Span s = RemoveInline(doc_, span, IsRemovableFormat);
        selection_.SetRange(s.from, s.to);
        return true;
      });
      return Status::Ok();
    case kJustifyLeft:
    case kJustifyCenter:
    case kJustifyRight: {
      const char* align = command == kJustifyLeft ? "left" : command == kJustifyCenter ? "center" : "right";
      RunEdit(UndoKind::Edit, [&] {
        // Alignment belongs to blocks, so a caret is enough to name one and there is no separate
        // caret case.
        JustifyBlocks(doc_, span.from, span.to, align);
        return true;
      });
      return Status::Ok();
    }
    default: return Status::Error(ErrorKind::Unsupported, "This command is not available here.");
  }
}

}  // namespace tellmar::htmledit
