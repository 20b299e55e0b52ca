// The user's options: nine switches, the tab size and the source view's twelve colour items, kept in the user profile.
#pragma once

#include <string>
#include <vector>

#include "base/WinTypes.h"
#include "model/services/CodeColors.h"

class CAppProfile;

/// The options record the application object holds for the whole run. The
/// profile is the truth between runs: Load is called again whenever another
/// part of the program may have written it.
struct CAppOptions {
  BOOL KeepTabs = FALSE;               ///< CodeSettings\KeepTabs: the source view keeps tab characters
  BOOL AutoProjectReopen = TRUE;       ///< Settings\AutoProjectReopen: open the last project at start-up
  BOOL ShowInvisibleElements = TRUE;   ///< Settings\ShowInvisibleElements
  BOOL UseFriendlyNames = TRUE;        ///< Settings\UseFriendlyNames
  BOOL WordWrap = FALSE;               ///< CodeSettings\WordWrap
  BOOL WarnFileExtension = TRUE;       ///< AdvancedSettings\WarnFileExtension
  BOOL AutoSaveOpenDocuments = FALSE;  ///< Settings\AutoSaveOpenDocuments: save pages before publishing
  BOOL AlwaysTranslateImages = FALSE;  ///< Settings\AlwaysTranslateImages
  BOOL ShowGettingStarted = TRUE;      ///< Settings\ShowGettingStarted
  std::string TabSize = "4";           ///< CodeSettings\TabSize, as text
  /// The source view's colour items in their fixed order; the display and
  /// class names never change.
  std::vector<CCodeColorItem> CodeColors = DefaultCodeColorItems();

  /// Reads every option. A switch reading "yes" in any case turns on, any
  /// other non-empty text off, and a missing or empty value keeps the field.
  /// The tab size is taken only when its leading number is 1 to 24. A colour
  /// item's face, size and colours are each replaced only by non-empty text;
  /// its stored name is never applied.
  void Load(const CAppProfile& profile);
  /// Writes every option ("yes"/"no" for the switches), each colour item
  /// with its display name, in the order Load reads them.
  void Save(CAppProfile& profile) const;
};

/// True when `text` is a tab size the options take: its leading number
/// (after blanks, with an optional sign) is from 1 to 24.
bool IsValidTabSize(const std::string& text);
