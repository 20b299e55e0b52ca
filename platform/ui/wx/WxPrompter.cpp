// The prompter of the program: message boxes, beeps, the Shift key and the file and folder choosers of the desktop.
#include "ui/wx/WxPrompter.h"

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "base/ProductTitle.h"
#include "base/VisibleText.h"

namespace tellmar::ui {

namespace {

// Translates Win32-style message flags and file or folder requests into wx dialogs, and their
// results back. MessageBox builds its dialog with MessageDialogStyle and reads the button pressed
// with MessageAnswer, so the two must agree on which wx button stands for which answer.
// ChooseFiles cleans the filter before the dialog opens and completes saved names after it closes.
// The dialogs take a visible top-level window as parent, or none when there is no such window.
wxWindow* DialogParent() {
  wxWindow* active = wxGetActiveWindow();
  if (active) active = wxGetTopLevelParent(active);
  if (!active && wxTheApp) active = wxTheApp->GetTopWindow();
  return active && active->IsShown() ? active : nullptr;
}

wxString Caption(const std::string& caption) {
  return wxString::FromUTF8(caption.empty() ? std::string(tellmar::kProductTitle) : caption);
}

}  // namespace

// Maps button set, default button and icon separately. MB_YESNOCANCEL with MB_DEFBUTTON3, for
// example, gives Yes, No and Cancel with Cancel as the default.
long MessageDialogStyle(UINT flags) {
  long style = 0;
  const UINT def = flags & MB_DEFMASK;
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
    // Retry takes the place of OK here; MessageBox relabels it and MessageAnswer turns it back
    // into IDRETRY.
    case MB_RETRYCANCEL: style = wxOK | wxCANCEL | (def == MB_DEFBUTTON2 ? wxCANCEL_DEFAULT : wxOK_DEFAULT); break;
    case MB_YESNO: style = wxYES_NO | (def == MB_DEFBUTTON2 ? wxNO_DEFAULT : wxYES_DEFAULT); break;
    case MB_YESNOCANCEL:
    // Abort, Retry and Ignore borrow Yes, No and Cancel in that order, so MB_DEFBUTTON2 makes
    // Retry the default through wxNO_DEFAULT.
    case MB_ABORTRETRYIGNORE:
      style = wxYES_NO | wxCANCEL;
      style |= def == MB_DEFBUTTON2 ? wxNO_DEFAULT : def == MB_DEFBUTTON3 ? wxCANCEL_DEFAULT : wxYES_DEFAULT;
      break;
    default: style = wxOK; break;
  }
  switch (flags & MB_ICONMASK) {
    case MB_ICONSTOP: style |= wxICON_ERROR; break;
    case MB_ICONQUESTION: style |= wxICON_QUESTION; break;
    case MB_ICONEXCLAMATION: style |= wxICON_WARNING; break;
    case MB_ICONASTERISK: style |= wxICON_INFORMATION; break;
    // Asks for no icon outright, since wx would otherwise pick one itself.
    default: style |= wxICON_NONE; break;
  }
  return style;
}

// The wx id alone is ambiguous because buttons are borrowed: wxID_NO means IDRETRY in an
// Abort/Retry/Ignore box and IDNO elsewhere.
int MessageAnswer(UINT flags, int wxId) {
  const UINT type = flags & MB_TYPEMASK;
  switch (wxId) {
    case wxID_OK: return type == MB_RETRYCANCEL ? IDRETRY : IDOK;
    case wxID_YES: return type == MB_ABORTRETRYIGNORE ? IDABORT : IDYES;
    case wxID_NO: return type == MB_ABORTRETRYIGNORE ? IDRETRY : IDNO;
    case wxID_CANCEL:
      if (type == MB_ABORTRETRYIGNORE) return IDIGNORE;
      // A box without Cancel closed by its window's close button: its safe answer.
      return type == MB_OK || type == MB_YESNO ? SafeAnswer(flags) : IDCANCEL;
    default: return SafeAnswer(flags);
  }
}

int CWxPrompter::MessageBox(const std::string& text, const std::string& caption, UINT flags, UINT) {
  // Messages quote names of files and projects: what would disguise one shows written out.
  wxMessageDialog dialog(DialogParent(),
                         wxString::FromUTF8(tellmar::VisibleText(text, tellmar::TextLayout::kMultiLine)),
                         Caption(tellmar::VisibleText(caption)), MessageDialogStyle(flags));
  // Only the labels change; ShowModal still returns the ids of OK, Yes, No and Cancel.
  switch (flags & MB_TYPEMASK) {
    case MB_RETRYCANCEL: dialog.SetOKCancelLabels(_("&Retry"), _("Cancel")); break;
    case MB_ABORTRETRYIGNORE: dialog.SetYesNoCancelLabels(_("&Abort"), _("&Retry"), _("&Ignore")); break;
    default: break;
  }
  return MessageAnswer(flags, dialog.ShowModal());
}

void CWxPrompter::MessageBeep(UINT) { wxBell(); }

bool CWxPrompter::IsShiftDown() { return wxGetKeyState(WXK_SHIFT); }

// Cuts a filter down to complete pairs of description and pattern. "Text|*.txt|All||" becomes
// "Text|*.txt|All" and then "Text|*.txt"; a lone "Text" becomes empty, and ChooseFiles then uses
// the default wildcard.
std::string FileDialogWildcard(const std::string& filter) {
  // The filter ends at its first empty field ("||"), whatever follows.
  std::string text = filter.substr(0, filter.find("||"));
  while (!text.empty() && text.back() == '|') text.pop_back();
  // Descriptions and patterns come in pairs; a description without its
  // pattern would make the chooser refuse the whole wildcard.
  std::size_t bars = 0;
  for (char c : text) bars += c == '|' ? 1 : 0;
  // Complete pairs have an odd number of bars, as "Text|*.txt" has one; an even number means the
  // last field is a description on its own.
  if (bars % 2 == 0 && !text.empty()) {
    const std::size_t last = text.rfind('|');
    text = last == std::string::npos ? std::string() : text.substr(0, last);
  }
  return text;
}

// Adds the extension, given with or without its dot, unless the file name has one already. With
// "txt", "/home/a.b/plan" becomes "/home/a.b/plan.txt", as the dot in the folder does not count.
std::string WithDefaultExtension(const std::string& name, const std::string& defaultExtension) {
  if (defaultExtension.empty()) return name;
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  // The dot must come at least one character after the slash's neighbour, so "/home/.plan" counts
  // as having no extension.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) return name;
  return defaultExtension.front() == '.' ? name + defaultExtension : name + "." + defaultExtension;
}

// Returns nothing when the user cancels; a returned list holds at least one path.
std::optional<std::vector<std::string>> CWxPrompter::ChooseFiles(const FileDialogRequest& request) {
  long style = request.open ? wxFD_OPEN : wxFD_SAVE;
  // The request's options count only in their own mode: must-exist and multiple for opening, the
  // overwrite prompt for saving.
  if (request.open && request.fileMustExist) style |= wxFD_FILE_MUST_EXIST;
  if (request.open && request.allowMultiple) style |= wxFD_MULTIPLE;
  if (!request.open && request.promptOverwrite) style |= wxFD_OVERWRITE_PROMPT;
  const std::string wildcard = FileDialogWildcard(request.filter);
  wxFileDialog dialog(
      DialogParent(), request.title.empty() ? wxString(wxFileSelectorPromptStr) : wxString::FromUTF8(request.title),
      wxString::FromUTF8(request.initialFolder), wxString::FromUTF8(request.fileName),
      wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : wxString::FromUTF8(wildcard), style);
  if (request.filterIndex > 0) dialog.SetFilterIndex(request.filterIndex);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  std::vector<std::string> chosen;
  wxArrayString paths;
  // With wxFD_MULTIPLE the choice has to be read with GetPaths; GetPath serves the single choice.
  if (style & wxFD_MULTIPLE) {
    dialog.GetPaths(paths);
  } else {
    paths.Add(dialog.GetPath());
  }
  for (const wxString& path : paths) {
    std::string utf8 = path.utf8_string();
    // Names chosen for opening come back as picked, since an added extension would name another
    // file.
    chosen.push_back(request.open ? utf8 : WithDefaultExtension(utf8, request.defaultExtension));
  }
  if (chosen.empty()) return std::nullopt;
  return chosen;
}

std::optional<std::string> CWxPrompter::ChooseFolder(const FolderDialogRequest& request) {
  const wxString title = request.title.empty() ? wxString("Choose a folder:") : wxString::FromUTF8(request.title);
  wxDirDialog dialog(DialogParent(), title, wxString::FromUTF8(request.initialFolder),
                     wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  const std::string path = dialog.GetPath().utf8_string();
  // Only an absolute path counts as a choice; an empty or relative one is answered like Cancel.
  if (path.empty() || path.front() != '/') return std::nullopt;
  return path;
}

}  // namespace tellmar::ui
