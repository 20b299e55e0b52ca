// The design view's element commands of the context menu: following links and anchors to cards and pages, the property sheets and the Properties Explorer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/WinTypes.h"
#include "views/ContextMenu.h"
#include "views/design/DesignContext.h"
#include "views/design/DesignViewState.h"
#include "xml/Node.h"

class ISheetRunner;

/// The design view's context menu and its element commands (context_cmd in
/// views/ContextMenu.h) on the page the view's narrow context gives: the
/// page DOM's current node says which construct the menu offers and a
/// command acts on.
class CContextCommands {
 public:
  /// `state` is the view's: a card shown by a followed link keeps the caret there.
  CContextCommands(IDesignContext& context, CDesignViewState& state) : context_(context), state_(state) {}

  /// The window adapter: shows a menu at a screen point and routes its command.
  using MenuPresenter = std::function<void(const std::vector<ContextMenuEntry>&, int, int)>;
  void SetContextMenuPresenter(MenuPresenter presenter) { presentMenu_ = std::move(presenter); }
  /// The context menu at the caret: the Properties Explorer shows the
  /// current node, and the menu is the standard one completed by the
  /// construct at the caret (ContextMenu.h).
  std::vector<ContextMenuEntry> PrepareContextMenu();
  /// PrepareContextMenu's entries, shown by the presenter at a screen point.
  void ShowContextMenu(int screenX, int screenY);

  /// The window adapter: what runs the element property sheets (made per command).
  void SetSheetRunnerFactory(std::function<std::unique_ptr<ISheetRunner>()> factory) {
    sheetRunners_ = std::move(factory);
  }
  /// A runner from the installed factory; null without one.
  std::unique_ptr<ISheetRunner> MakeSheetRunner() const;
  /// The page DOM's current node or its nearest ancestor named `name`; null when none.
  tellmar::xml::Node FindEnclosingNode(const std::string& name);
  /// Opens the page and card `href` names (this page for "#card"): TRUE when
  /// a page was opened or a card shown; FALSE for an href that names no
  /// project page or no card of the page, and after the message for an http link.
  BOOL FollowLink(const std::string& href);
  /// The caret put into this view's page as the first child of the card
  /// whose id is `cardId`, and the page's views reloaded there; FALSE when
  /// the page has no such card.
  BOOL ShowCard(const std::string& cardId);
  /// Runs a command of the context menu's element entries; FALSE for another id.
  BOOL Run(unsigned id);

 private:
  void FailFollow(const std::string& message, unsigned propertiesCommand);

  IDesignContext& context_;
  CDesignViewState& state_;
  std::function<std::unique_ptr<ISheetRunner>()> sheetRunners_;
  MenuPresenter presentMenu_;
};
