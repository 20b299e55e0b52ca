// The user's options: nine switches, the tab size and the source view's twelve colour items, kept in the user profile.
#include "shell/AppOptions.h"

#include <strings.h>

#include <cctype>
#include <cstddef>

#include "registry/AppProfile.h"

namespace {

// Loads and saves the user's options through a profile of named texts. Tables pair key names with
// pointers to members, and Load and Save walk the same tables, so both use the same keys. An
// absent or empty text leaves a field as it was, which makes the values held before Load the
// defaults.
constexpr const char* kSettings = "Settings";
constexpr const char* kCodeSettings = "CodeSettings";
constexpr const char* kAdvancedSettings = "AdvancedSettings";

// A text that is not empty decides the switch: "yes" in any case gives TRUE, anything else, even
// "1", gives FALSE.
void ReadSwitch(const CAppProfile& profile, const char* section, const char* key, BOOL& field) {
  const std::string text = profile.GetProfileString(section, key);
  if (!text.empty()) field = strcasecmp(text.c_str(), "yes") == 0 ? TRUE : FALSE;
}

void WriteSwitch(CAppProfile& profile, const char* section, const char* key, BOOL value) {
  (void)profile.WriteProfileString(section, key, value ? "yes" : "no");
}

void ReadText(const CAppProfile& profile, const std::string& key, std::string& field) {
  std::string text = profile.GetProfileString(kCodeSettings, key.c_str());
  if (!text.empty()) field = std::move(text);
}

void WriteText(CAppProfile& profile, const std::string& key, const std::string& value) {
  (void)profile.WriteProfileString(kCodeSettings, key.c_str(), value.c_str());
}

// The switches in the order they are read and written (WarnFileExtension,
// last, comes after the colour items).
struct Switch {
  const char* section;
  const char* key;
  BOOL CAppOptions::*field;
};
// A row added here is both loaded and saved, with no change to either method.
constexpr Switch kSwitches[] = {
    {kSettings, "AutoProjectReopen", &CAppOptions::AutoProjectReopen},
    {kSettings, "ShowInvisibleElements", &CAppOptions::ShowInvisibleElements},
    {kSettings, "UseFriendlyNames", &CAppOptions::UseFriendlyNames},
    {kSettings, "ShowGettingStarted", &CAppOptions::ShowGettingStarted},
    {kSettings, "AutoSaveOpenDocuments", &CAppOptions::AutoSaveOpenDocuments},
    {kSettings, "AlwaysTranslateImages", &CAppOptions::AlwaysTranslateImages},
    {kCodeSettings, "KeepTabs", &CAppOptions::KeepTabs},
    {kCodeSettings, "WordWrap", &CAppOptions::WordWrap},
};
constexpr Switch kLastSwitch = {kAdvancedSettings, "WarnFileExtension", &CAppOptions::WarnFileExtension};

// A colour item's four texts the user sets, with their key names.
struct ColorText {
  const char* key;
  std::string CCodeColorItem::*field;
};
constexpr ColorText kColorTexts[] = {
    {"BackgroundColor", &CCodeColorItem::background},
    {"ForegroundColor", &CCodeColorItem::foreground},
    {"FontSize", &CCodeColorItem::fontSize},
    {"Font", &CCodeColorItem::fontFace},
};

}  // namespace

// Accepts leading spaces, one sign and then a number from 1 to 24. Whatever follows the digits is
// not looked at: "+8" and "8x" pass, while "", "0" and "-4" fail.
bool IsValidTabSize(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  long value = 0;
  std::size_t digits = 0;
  // Stops once the value exceeds 24, so a long number cannot overflow: "250" goes 2, 25 and ends
  // there, rejected. The largest value reached is 24 * 10 + 9 = 249.
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && value <= 24; ++at, ++digits) {
    value = value * 10 + (text[at] - '0');
  }
  return digits > 0 && !negative && value >= 1 && value <= 24;
}

void CAppOptions::Load(const CAppProfile& profile) {
  for (const Switch& s : kSwitches) ReadSwitch(profile, s.section, s.key, this->*s.field);
  const std::string tabSize = profile.GetProfileString(kCodeSettings, "TabSize");
  // The text is kept as it was read, not as a number, so leading spaces or a plus sign stay in
  // TabSize.
  if (IsValidTabSize(tabSize)) TabSize = tabSize;
  for (std::size_t i = 0; i < CodeColors.size(); ++i) {
    // The item's index, from 0, ends each key, as in "FontSize0"; reordering CodeColors would
    // therefore attach saved colours to other items.
    const std::string n = std::to_string(i);
    (void)profile.GetProfileString(kCodeSettings, ("ItemName" + n).c_str());  // the names are fixed
    for (const ColorText& text : kColorTexts) ReadText(profile, text.key + n, CodeColors[i].*text.field);
  }
  ReadSwitch(profile, kLastSwitch.section, kLastSwitch.key, this->*kLastSwitch.field);
}

// Writes every option, changed or not. The results of the writes are dropped, so a failed write
// goes unreported.
void CAppOptions::Save(CAppProfile& profile) const {
  for (const Switch& s : kSwitches) WriteSwitch(profile, s.section, s.key, this->*s.field);
  (void)profile.WriteProfileString(kCodeSettings, "TabSize", TabSize.c_str());
  for (std::size_t i = 0; i < CodeColors.size(); ++i) {
    const std::string n = std::to_string(i);
    WriteText(profile, "ItemName" + n, CodeColors[i].displayName);
    for (const ColorText& text : kColorTexts) WriteText(profile, text.key + n, CodeColors[i].*text.field);
  }
  WriteSwitch(profile, kLastSwitch.section, kLastSwitch.key, this->*kLastSwitch.field);
}
