// The project commands' dialogs in windows: Confirm Delete, the image-conversion question and Select Devices.
#include "explorers/wx/WxCommandDialogs.h"

#include "explorers/CommandTexts.h"
#include "explorers/wx/ConfirmDeleteDlg.h"
#include "explorers/wx/ConvertImageDlg.h"
#include "explorers/wx/DeviceDialogs.h"

tellmar::ConfirmDeleteAnswer WxCommandDialogs::ConfirmDelete(DWORD type, const std::string& name) {
  CConfirmDeleteDlg dialog(parent_, type, name);
  const bool ok = dialog.ShowModal() == wxID_OK;
  // The box is the next question's first state only when the user said Yes.
  if (ok) tellmar::SetDeleteOnFileSystem(dialog.GetDeleteOnFileSystem());
  return {ok, ok && dialog.GetDeleteOnFileSystem()};
}

bool WxCommandDialogs::ConvertImage(const tellmar::ConvertImageRequest& request) {
  CConvertImageDlg dialog(parent_, request);
  return dialog.ShowModal() == wxID_OK;
}

bool WxCommandDialogs::SelectDevices(const tellmar::SelectDevicesRequest& request,
                                     std::vector<const CSpecificDeviceInfo*>& chosen) {
  CSelectDevicesDlg dialog(parent_, catalogue_, request.title, request.prompt, request.existingNames);
  if (dialog.ShowModal() != wxID_OK) return false;
  chosen = dialog.GetChosen();
  return true;
}
