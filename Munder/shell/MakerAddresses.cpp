// The maker's web addresses, one place for the Help menu and the About box.
#include "shell/MakerAddresses.h"

#include "shell/FrameCommands.h"

namespace shell {

std::string_view MakerWebSite() { return "https://www.zorvek.example/tellmar/"; }

std::optional<std::string_view> MakerAddressOf(UINT command) {
  switch (command) {
    case ID_MAKER_WEB_SITE: return MakerWebSite();
    case ID_MAKER_ADD_ONS: return "https://www.zorvek.example/tellmar/add-ons/";
    case ID_HELP_SUPPORT: return "https://www.zorvek.example/tellmar/support/";
    case ID_SEND_FEEDBACK: return "https://www.zorvek.example/tellmar/feedback/";
    default: return std::nullopt;
  }
}

}  // namespace shell
