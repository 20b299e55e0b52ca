// The checks of names and lengths that dialogs run while their data are saved.
#include "model/support/NameChecks.h"

#include "model/services/ShellServices.h"

// Checks names and paths for their byte length, control characters and forbidden characters, and
// stops a dialog's data exchange when a check fails. The two limit functions return a message,
// with empty text meaning no problem, so the path check can apply the single-name check to each
// part and the dialog check can show whichever text results. The functions that take a
// CDataExchange act only while data are being saved; on a failure they show the message first and
// call Fail afterwards.
std::string FileNameLimitProblem(std::string_view name) {
  if (name.size() > kMaxFileNameBytes) {
    return "A project or folder name cannot be longer than " + std::to_string(kMaxFileNameBytes) + " bytes.";
  }
  for (const char c : name) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative without the cast and count
    // as below 0x20.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      return "A project or folder name cannot contain control characters, such as line breaks or tabs.";
    }
  }
  return {};
}

std::string PathLimitProblem(std::string_view path) {
  for (;;) {
    const std::size_t cut = path.find('/');
    if (std::string problem = FileNameLimitProblem(path.substr(0, cut)); !problem.empty()) return problem;
    // An empty part has no problem, so "a//b" and "a/" pass this check.
    if (cut == std::string_view::npos) return {};
    path.remove_prefix(cut + 1);
  }
}

void ValidateItemName(CDataExchange* pDX, const std::string& name, BOOL pathsAllowed) {
  if (pDX == nullptr || !pDX->m_bSaveAndValidate) return;
  // '/' separates the folders of a location, so only a bare name refuses it.
  const std::string forbidden = pathsAllowed ? "?*\"|<>" : "?/*\"|<>\\:";
  std::string message;
  if (name.find_first_of(forbidden) != std::string::npos) {
    message = "A project or folder name cannot contain any of the following characters:\n\n\t" + forbidden;
  } else if (name.empty()) {
    message = "A project or folder name cannot be empty.";
  } else if (!pathsAllowed && (name == "." || name == "..")) {
    message = "A project or folder name cannot be \".\" or \"..\".";
  } else {
    message = pathsAllowed ? PathLimitProblem(name) : FileNameLimitProblem(name);
    if (message.empty()) return;
  }
  GetPrompter().MessageBox(message, "", MB_OK, 0);
  pDX->Fail();
}

void DDX_MinLength(CDataExchange* pDX, const std::string& text, int minimum) {
  if (pDX == nullptr || !pDX->m_bSaveAndValidate) return;
  int characters = 0;
  for (unsigned char c : text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes of "é"
    // count as one character.
    if ((c & 0xC0) != 0x80) ++characters;
  }
  if (characters >= minimum) return;
  GetPrompter().MessageBox("Please enter at least " + std::to_string(minimum) + " character(s).", "",
                           MB_OK | MB_ICONEXCLAMATION, 21470);
  pDX->Fail();
}

BOOL ReturnFalse(CProjectItem*) { return FALSE; }
