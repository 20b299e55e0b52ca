// The project commands' dialogs in windows: Confirm Delete, the image-conversion question and Select Devices.
#pragma once

#include "explorers/ProjectCommands.h"

class CCatalogue;
class wxWindow;

class WxCommandDialogs : public tellmar::IProjectCommandDialogs {
 public:
  WxCommandDialogs(wxWindow* parent, CCatalogue& catalogue) : parent_(parent), catalogue_(catalogue) {}
  tellmar::ConfirmDeleteAnswer ConfirmDelete(DWORD type, const std::string& name) override;
  bool ConvertImage(const tellmar::ConvertImageRequest& request) override;
  bool SelectDevices(const tellmar::SelectDevicesRequest& request,
                     std::vector<const CSpecificDeviceInfo*>& chosen) override;

 private:
  wxWindow* parent_;
  CCatalogue& catalogue_;
};
