// The maker's web addresses the Help menu and the About box lead to.
#pragma once

#include <optional>
#include <string_view>

#include "base/WinTypes.h"

namespace shell {

inline constexpr UINT ID_MAKER_WEB_SITE = 32796;  ///< no menu item: "Displays Zorvek's Web Site"
inline constexpr UINT ID_MAKER_ADD_ONS = 32829;   ///< no menu item: "Download add-ons..."

/// The About box's one-line invitation to the maker's web site.
inline constexpr std::string_view kMakerInvitation = "Visit the Zorvek web site for news, add-ons and support.";

/// The address a web-link command opens (the maker's site, add-ons, on-line
/// support, feedback), or nothing for any other command.
std::optional<std::string_view> MakerAddressOf(UINT command);

/// The maker's web site, the About box's link target.
std::string_view MakerWebSite();

}  // namespace shell
