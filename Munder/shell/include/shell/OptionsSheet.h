// The Application Options sheet without its windows: the edited copy of the options, its three pages and their rules.
#pragma once

#include <string>
#include <vector>

#include "shell/AppOptions.h"

/// The sheet: a copy of the options that its pages edit, and what changed.
class COptionsSheet {
 public:
  explicit COptionsSheet(int initialPage = 0) : initialPage_(initialPage) {}

  /// Takes the nine switches, the tab size and the colour items' face,
  /// size and colours from `options`.
  void SetOptions(const CAppOptions& options);
  /// Gives the same fields back into `options`.
  void GetOptions(CAppOptions& options) const;

  int GetInitialPage() const { return initialPage_; }
  /// The Code Window page changed the colour scheme.
  bool codeDisplayChanged = false;
  /// "Use friendly names for tags and attributes" changed.
  bool friendlyNamesChanged = false;

 private:
  int initialPage_ = 0;
  CAppOptions options_;
};

/// The General page.
struct CGeneralOptionsPage {
  BOOL autoProjectReopen = FALSE;
  BOOL showInvisibleElements = FALSE;
  BOOL useFriendlyNames = FALSE;

  void OnInit(const COptionsSheet& sheet);
  void OnOK(COptionsSheet& sheet) const;
};

/// The Advanced page.
struct CAdvancedOptionsPage {
  BOOL warnFileExtension = FALSE;
  BOOL autoSaveOpenDocuments = FALSE;
  BOOL alwaysTranslateImages = FALSE;
  BOOL showGettingStarted = FALSE;

  void OnInit(const COptionsSheet& sheet);
  void OnOK(COptionsSheet& sheet) const;
};

/// The Code Window page: its own copy of the colour items, the item shown
/// and the texts of its edits and combos.
class CCodeOptionsPage {
 public:
  /// The sizes the size combo offers.
  static const std::vector<std::string>& FontSizes();

  void OnInit(const COptionsSheet& sheet);
  void OnOK(COptionsSheet& sheet) const;

  const std::vector<CCodeColorItem>& Items() const { return items_; }
  int CurrentItem() const { return current_; }
  /// Shows item `index` in the edits and combos.
  void SelectItem(int index);
  void SetFont(const std::string& face);
  void SetSize(const std::string& size);
  /// The foreground edit's text changed (typed, or from the colour button).
  void SetForegroundText(const std::string& text);
  void SetBackgroundText(const std::string& text);
  /// The colour button's popup was cancelled: the edits show the item's colours again.
  void CancelColors();
  /// Fills the page from the default options; the edits then report their new texts.
  void RestoreDefaults();

  const std::string& ForegroundText() const { return foreground_; }
  const std::string& BackgroundText() const { return background_; }
  const std::string& FontText() const { return font_; }
  const std::string& SizeText() const { return size_; }
  bool ColorsChanged() const { return colorsChanged_; }

  std::string tabSize;
  BOOL keepTabs = FALSE;
  BOOL wordWrap = FALSE;

 private:
  void Fill(const CAppOptions& options);
  void ShowCurrent();

  std::vector<CCodeColorItem> items_;
  int current_ = 0;
  std::string foreground_, background_, font_, size_;
  bool colorsChanged_ = false;
};
