// The sheets as the program shows them: each record edited in its modal dialog over a parent window.
#include "sheets/wx/WxSheetRunner.h"

#include "sheets/wx/PagePropertiesSheet.h"
#include "sheets/wx/SelectSheetDialog.h"
#include "sheets/wx/TaskSheetDialog.h"

bool CWxSheetRunner::RunTask(CTaskSheetData& data) {
  // OK alone stores the controls into `data`; Cancel leaves it as it was.
  CTaskSheetDialog dialog(parent_, data, prompter_, chooseLink_);
  return dialog.ShowModal() == wxID_OK;
}

bool CWxSheetRunner::RunSelectSheet(CSelectData& data) {
  CSelectSheetDialog dialog(parent_, &data, nullptr, prompter_);
  return dialog.ShowModal() == wxID_OK;
}

bool CWxSheetRunner::RunSelectWMLSheet(CSelectWMLData& data) {
  CSelectSheetDialog dialog(parent_, nullptr, &data, prompter_);
  return dialog.ShowModal() == wxID_OK;
}

bool CWxSheetRunner::RunPagePropertiesSheet(CPagePropertiesData& data, DWORD platformUI) {
  CPagePropertiesSheet sheet(parent_, platformUI, prompter_);
  sheet.SetData(data);
  if (sheet.ShowModal() != wxID_OK) return false;
  sheet.GetData(data);
  return true;
}
