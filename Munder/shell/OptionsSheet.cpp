// The Application Options sheet's rules: what each page shows, edits and writes back.
#include "shell/OptionsSheet.h"

// Holds one CAppOptions while its pages edit parts of it. A page's OnInit reads its own fields
// through GetOptions; its OnOK reads the whole set again, changes those fields and hands it back
// through SetOptions, so what another page has stored survives. SetOptions keeps the sheet's own
// list of code items, with its length, names and classes, and takes only font, size and colours by
// position. The code page edits a private copy of the items, and the two changed flags on the
// sheet are only ever raised here.
void COptionsSheet::SetOptions(const CAppOptions& o) {
  // Display and class names of the items never change: only their looks are copied.
  std::vector<CCodeColorItem> items = options_.CodeColors;
  for (std::size_t i = 0; i < items.size() && i < o.CodeColors.size(); ++i) {
    items[i].fontFace = o.CodeColors[i].fontFace;
    items[i].fontSize = o.CodeColors[i].fontSize;
    items[i].background = o.CodeColors[i].background;
    items[i].foreground = o.CodeColors[i].foreground;
  }
  options_ = o;
  options_.CodeColors = std::move(items);
}

// The caller's display and class names survive by position, though the number of items becomes the
// sheet's. A caller with fewer items gets the sheet's names for the rest.
void COptionsSheet::GetOptions(CAppOptions& o) const {
  // Must be copied before the assignment below, which overwrites the names.
  const std::vector<CCodeColorItem> names = o.CodeColors;
  o = options_;
  for (std::size_t i = 0; i < o.CodeColors.size() && i < names.size(); ++i) {
    o.CodeColors[i].displayName = names[i].displayName;
    o.CodeColors[i].cssClass = names[i].cssClass;
  }
}

void CGeneralOptionsPage::OnInit(const COptionsSheet& sheet) {
  CAppOptions o;
  sheet.GetOptions(o);
  autoProjectReopen = o.AutoProjectReopen;
  showInvisibleElements = o.ShowInvisibleElements;
  useFriendlyNames = o.UseFriendlyNames;
}

void CGeneralOptionsPage::OnOK(COptionsSheet& sheet) const {
  CAppOptions o;
  sheet.GetOptions(o);
  o.AutoProjectReopen = autoProjectReopen;
  o.ShowInvisibleElements = showInvisibleElements;
  // Compared as truth values: a change from 1 to another nonzero number does not count, and the
  // stored number then stays.
  if ((useFriendlyNames != FALSE) != (o.UseFriendlyNames != FALSE)) {
    o.UseFriendlyNames = useFriendlyNames;
    sheet.friendlyNamesChanged = true;
  }
  sheet.SetOptions(o);
}

void CAdvancedOptionsPage::OnInit(const COptionsSheet& sheet) {
  CAppOptions o;
  sheet.GetOptions(o);
  warnFileExtension = o.WarnFileExtension;
  autoSaveOpenDocuments = o.AutoSaveOpenDocuments;
  alwaysTranslateImages = o.AlwaysTranslateImages;
  showGettingStarted = o.ShowGettingStarted;
}

void CAdvancedOptionsPage::OnOK(COptionsSheet& sheet) const {
  CAppOptions o;
  sheet.GetOptions(o);
  o.WarnFileExtension = warnFileExtension;
  o.AutoSaveOpenDocuments = autoSaveOpenDocuments;
  o.AlwaysTranslateImages = alwaysTranslateImages;
  o.ShowGettingStarted = showGettingStarted;
  sheet.SetOptions(o);
}

const std::vector<std::string>& CCodeOptionsPage::FontSizes() {
  static const std::vector<std::string> sizes = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                                 "20", "22", "24", "26", "28", "36", "48"};
  return sizes;
}

// Leaves colorsChanged_ alone, as its two callers need different results: OnInit clears it,
// RestoreDefaults may only raise it.
void CCodeOptionsPage::Fill(const CAppOptions& o) {
  keepTabs = o.KeepTabs ? TRUE : FALSE;
  tabSize = o.TabSize;
  wordWrap = o.WordWrap;
  items_ = o.CodeColors;
  current_ = 0;
  ShowCurrent();
}

void CCodeOptionsPage::ShowCurrent() {
  // With no items the four shown fields keep their earlier text.
  if (current_ < 0 || current_ >= static_cast<int>(items_.size())) return;
  const CCodeColorItem& item = items_[current_];
  foreground_ = item.foreground;
  background_ = item.background;
  font_ = item.fontFace;
  size_ = item.fontSize;
}

void CCodeOptionsPage::OnInit(const COptionsSheet& sheet) {
  CAppOptions o;
  sheet.GetOptions(o);
  Fill(o);
  colorsChanged_ = false;
}

void CCodeOptionsPage::OnOK(COptionsSheet& sheet) const {
  CAppOptions o;
  sheet.GetOptions(o);
  o.KeepTabs = keepTabs ? 1 : 0;
  o.TabSize = tabSize;
  o.WordWrap = wordWrap;
  // Looks only, matched by position; names and classes stay those GetOptions gave.
  for (std::size_t i = 0; i < o.CodeColors.size() && i < items_.size(); ++i) {
    o.CodeColors[i].fontFace = items_[i].fontFace;
    o.CodeColors[i].fontSize = items_[i].fontSize;
    o.CodeColors[i].background = items_[i].background;
    o.CodeColors[i].foreground = items_[i].foreground;
  }
  sheet.SetOptions(o);
  if (colorsChanged_) sheet.codeDisplayChanged = true;
}

// Nothing is saved before the switch, because each setter has already written its value into the
// item. An index out of range keeps the present item.
void CCodeOptionsPage::SelectItem(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  current_ = index;
  ShowCurrent();
}

// Writes both the shown field and the current item, as the other three setters do; OnOK reads only
// the items.
void CCodeOptionsPage::SetFont(const std::string& face) {
  font_ = face;
  if (current_ >= 0 && current_ < static_cast<int>(items_.size())) items_[current_].fontFace = face;
  colorsChanged_ = true;
}

void CCodeOptionsPage::SetSize(const std::string& size) {
  size_ = size;
  if (current_ >= 0 && current_ < static_cast<int>(items_.size())) items_[current_].fontSize = size;
  colorsChanged_ = true;
}

void CCodeOptionsPage::SetForegroundText(const std::string& text) {
  foreground_ = text;
  if (current_ >= 0 && current_ < static_cast<int>(items_.size())) items_[current_].foreground = text;
  colorsChanged_ = true;
}

void CCodeOptionsPage::SetBackgroundText(const std::string& text) {
  background_ = text;
  if (current_ >= 0 && current_ < static_cast<int>(items_.size())) items_[current_].background = text;
  colorsChanged_ = true;
}

void CCodeOptionsPage::CancelColors() { ShowCurrent(); }

// Tabs, tab size and word wrap go back too, and the first item becomes the one on show. The sheet
// learns of it only at OnOK.
void CCodeOptionsPage::RestoreDefaults() {
  // Fill replaces items_, so the old looks are kept for the comparison.
  const std::vector<CCodeColorItem> before = items_;
  Fill(CAppOptions{});
  // Any item whose looks went back counts, not only the one on show: the
  // open pages must be coloured anew.
  for (std::size_t i = 0; i < items_.size() && i < before.size(); ++i) {
    const CCodeColorItem& a = items_[i];
    const CCodeColorItem& b = before[i];
    if (a.fontFace != b.fontFace || a.fontSize != b.fontSize || a.background != b.background ||
        a.foreground != b.foreground) {
      colorsChanged_ = true;
    }
  }
}
