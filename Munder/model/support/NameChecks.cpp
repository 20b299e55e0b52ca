// The checks of names and lengths that dialogs run while their data are saved.
#include "model/support/NameChecks.h"

#include "model/services/ShellServices.h"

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
    return;
  }
  GetPrompter().MessageBox(message, "", MB_OK, 0);
  pDX->Fail();
}

void DDX_MinLength(CDataExchange* pDX, const std::string& text, int minimum) {
  if (pDX == nullptr || !pDX->m_bSaveAndValidate) return;
  int characters = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++characters;
  }
  if (characters >= minimum) return;
  GetPrompter().MessageBox("Please enter at least " + std::to_string(minimum) + " character(s).", "",
                           MB_OK | MB_ICONEXCLAMATION, 21470);
  pDX->Fail();
}

BOOL ReturnFalse(CProjectItem*) { return FALSE; }
