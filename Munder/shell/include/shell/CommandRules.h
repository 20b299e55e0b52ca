// The main frame's and the page window's command rules: when each command is enabled and when it is checked.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

#include "base/WinTypes.h"
#include "shell/CommandRouting.h"

namespace shell {

/// What the main frame's rules ask of the frame (and of the application
/// behind it).
class IFrameCommandState {
 public:
  virtual ~IFrameCommandState() = default;
  virtual bool HasOpenProject() = 0;
  /// The New Project dialog and wizard are there to run.
  virtual bool HasProjectDialogs() = 0;
  /// The Project Explorer bar exists.
  virtual bool HasExplorerBar() = 0;
  /// The Project Explorer bar's own rule for `id` (its selection and items).
  virtual bool ExplorerBarEnables(UINT id) = 0;
  /// The Project Explorer's services are there.
  virtual bool HasProjectExplorer() = 0;
  /// Those services are the bar's own (not a stand-in).
  virtual bool IsProjectExplorerTheBar() = 0;
  /// The docking bar `id` (an explorer) shows.
  virtual bool IsBarShown(UINT id) = 0;
  /// The toolbar `id` (standard or formatting) shows.
  virtual bool IsToolBarShown(UINT id) = 0;
  /// The simulator command `id` has its mark (its bar shows).
  virtual bool IsSimulatorMarked(UINT id) = 0;
  /// A web page can be shown inside the program (Product News).
  virtual bool CanShowWebPages() = 0;
  virtual bool HasActivePage() = 0;
  virtual std::size_t CountPageWindows() = 0;
  /// The recent project or file at `index`; empty where the list has none.
  virtual std::string RecentProjectAt(int index) = 0;
  virtual std::string RecentFileAt(int index) = 0;
};

/// What a page window's rules ask of the page window.
class IPageCommandState {
 public:
  virtual ~IPageCommandState() = default;
  virtual bool IsSourceRowShown() = 0;
  /// The source view, not the design view, had the keyboard focus last.
  virtual bool IsSourceViewActive() = 0;
  virtual bool IsPageReadOnly() = 0;
  /// The page's name without the mark of a modified page.
  virtual std::string PageName() = 0;
  /// The active view sets the update of the Edit command `id`; false when
  /// there is no view to ask.
  virtual bool UpdateEditCommand(UINT id, CCmdUI& update) = 0;
  /// The design view sets the update of its own command `id`; false when it
  /// does not know the command.
  virtual bool UpdateDesignCommand(UINT id, CCmdUI& update) = 0;
};

/// One rule of a command or range of commands over the state `State`.
template <class State>
struct CommandRule {
  UINT first;
  UINT last;
  /// Whether the command is enabled; unused where `view` answers.
  bool (*enabled)(State& state, UINT id) = nullptr;
  /// Whether the command has its check mark; null for a command without one.
  bool (*checked)(State& state, UINT id) = nullptr;
  /// The name the menu text shows in place of its "["; null leaves the text
  /// alone, an empty answer removes the "[".
  std::optional<std::string> (*name)(State& state) = nullptr;
  /// A view answers for the command; false from it disables the command.
  bool (*view)(State& state, UINT id, CCmdUI& update) = nullptr;
};

using FrameCommandRule = CommandRule<IFrameCommandState>;
using PageCommandRule = CommandRule<IPageCommandState>;

/// The main frame's rules.
std::span<const FrameCommandRule> FrameCommandRules();
/// The application's rules: the recent lists, About, Print Setup, the maker's pages.
std::span<const FrameCommandRule> AppCommandRules();
/// A page window's rules.
std::span<const PageCommandRule> PageCommandRules();

/// The rule of `rules` for `id`, or null.
template <class State>
const CommandRule<State>* FindRule(std::span<const CommandRule<State>> rules, UINT id) {
  for (const CommandRule<State>& rule : rules) {
    if (id >= rule.first && id <= rule.last) return &rule;
  }
  return nullptr;
}

/// Sets `update` as `rule` answers over `state`.
template <class State>
void ApplyRule(const CommandRule<State>& rule, std::type_identity_t<State>& state, CCmdUI& update) {
  const UINT id = update.GetId();
  if (rule.name) {
    const std::optional<std::string> name = rule.name(state);
    SetMenuTextWithName(update, name ? &*name : nullptr);
  }
  if (rule.view) {
    if (!rule.view(state, id, update)) update.Enable(false);
    return;
  }
  update.Enable(rule.enabled(state, id));
  if (rule.checked) update.SetCheck(rule.checked(state, id));
}

/// Makes `rules` the update handlers of `target`, answered over `state`
/// (which outlives the target's handlers).
template <class State>
void BindRules(CCmdTarget& target, std::span<const CommandRule<State>> rules, std::type_identity_t<State>& state) {
  for (const CommandRule<State>& rule : rules) {
    target.OnUpdateRange(rule.first, rule.last, [&rule, &state](CCmdUI& update) { ApplyRule(rule, state, update); });
  }
}

}  // namespace shell
