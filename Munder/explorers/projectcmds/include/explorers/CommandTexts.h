// What the commands' small dialogs say and keep: the image-conversion question and Confirm Delete.
#pragma once

#include <string>

#include "base/WinTypes.h"

namespace tellmar {

struct ConvertImageRequest;

/// The image-conversion question's message: the colour-depth form when only
/// the depth is wrong (same extension, a depth given), else the format form.
std::string ConvertImageMessage(const ConvertImageRequest& request);
/// The fixed question under it.
inline constexpr const char* kConvertImageQuestion = "Would you like Tellmar to convert the image for you?";
/// Settings\AlwaysTranslateImages read ("yes", case ignored) and written ("yes" or "no").
bool GetAlwaysConvertImages();
void SetAlwaysConvertImages(bool always);

/// Confirm Delete's message and check box text for an item of Type `type` named `name`.
struct ConfirmDeleteTexts {
  std::string message;
  std::string checkBox;
};
ConfirmDeleteTexts ConfirmDeleteTextsFor(DWORD type, const std::string& name);
/// Settings\DeleteOnFileSystem ("true" or "yes", case ignored), the box's first
/// state; written ("true" or "false") when the user answers Yes.
bool GetDeleteOnFileSystem();
void SetDeleteOnFileSystem(bool deleteOnFileSystem);

}  // namespace tellmar
