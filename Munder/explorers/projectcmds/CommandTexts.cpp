// What the commands' small dialogs say and keep: the image-conversion question and Confirm Delete.
#include "explorers/CommandTexts.h"

#include <strings.h>

#include "CommandSupport.h"
#include "explorers/ProjectCommands.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/services/Application.h"
#include "model/services/ShellServices.h"
#include "model/support/PathHelpers.h"

namespace tellmar {
namespace {

// Composes the wording of the image-conversion and delete questions and keeps the answers that are
// remembered between uses. The texts are built from the request or the item type alone. The
// remembered answers live in the \"Settings\" section of the user profile, read through one helper
// and written by the setters. Without an application object the getters answer false and the
// setters do nothing.
std::string Setting(const char* entry) {
  IApplication* app = GetTellmarApp();
  return app != nullptr ? app->GetUserProfile().GetProfileString("Settings", entry, "") : std::string();
}

// Replaces every "%N" by its value.
std::string Fill(std::string text, const std::vector<std::string>& values) {
  // Counts down so that \"%10\" would be replaced before \"%1\" could match its first two
  // characters.
  for (size_t i = values.size(); i > 0; --i) {
    const std::string mark = "%" + std::to_string(i);
    // The search goes on behind the inserted value; a value that contains its own mark would
    // otherwise be replaced again without end.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + values[i - 1].size())) {
      text.replace(at, mark.size(), values[i - 1]);
    }
  }
  return text;
}

}  // namespace

std::string ConvertImageMessage(const ConvertImageRequest& request) {
  const std::string sourceExtension = GetFileExtension(request.sourcePath);
  const std::string sourceType = GetImageTypeName(sourceExtension);
  const std::string targetType = GetImageTypeName(request.targetExtension);
  // Equal extensions, as with \".GIF\" and \".gif\", mean that the type itself is accepted and the
  // colour depth is the obstacle. Without a target depth there is no number to name, so the
  // general text is used.
  if (strcasecmp(sourceExtension.c_str(), request.targetExtension.c_str()) == 0 && !request.targetDepth.empty()) {
    return Fill(
        "%1 do not support %2 images with greater than %3 colors. Tellmar can convert this image to a %3 color "
        "%4 image.",
        {request.devicesName, sourceType, request.targetDepth, targetType});
  }
  return Fill("%1 do not support %2 images. Tellmar can convert this image to a %3, which these devices do support.",
              {request.devicesName, sourceType, targetType});
}

// Only \"yes\", in upper or lower case, turns the question off.
bool GetAlwaysConvertImages() { return strcasecmp(Setting("AlwaysTranslateImages").c_str(), "yes") == 0; }

void SetAlwaysConvertImages(bool always) {
  if (IApplication* app = GetTellmarApp()) {
    (void)app->GetUserProfile().WriteProfileString("Settings", "AlwaysTranslateImages", always ? "yes" : "no");
  }
}

ConfirmDeleteTexts ConfirmDeleteTextsFor(DWORD type, const std::string& name) {
  const char* folderBox = "Also delete folder and its contents from file system.";
  // The kinds are bits and the first match wins: a type with both the device-node and the
  // container bit gets the device-node wording.
  if (type & kTypeDeviceNode) {
    return {FormatOne("Are you sure you want to remove the device node '%s' and all of its contents from the project?",
                      name),
            folderBox};
  }
  if (type & kTypeFile) {
    return {FormatOne("Are you sure you want to remove '%s' from the project?", name),
            "Also delete file from file system."};
  }
  if (type & kTypeContainer) {
    return {
        FormatOne("Are you sure you want to remove the folder '%s' and all of its contents from the project?", name),
        folderBox};
  }
  // A type with none of these bits gets empty texts.
  return {};
}

bool GetDeleteOnFileSystem() {
  const std::string value = Setting("DeleteOnFileSystem");
  // Both spellings are accepted when reading, although the setter writes \"true\" or \"false\".
  return strcasecmp(value.c_str(), "true") == 0 || strcasecmp(value.c_str(), "yes") == 0;
}

void SetDeleteOnFileSystem(bool deleteOnFileSystem) {
  if (IApplication* app = GetTellmarApp()) {
    (void)app->GetUserProfile().WriteProfileString("Settings", "DeleteOnFileSystem",
                                                   deleteOnFileSystem ? "true" : "false");
  }
}

}  // namespace tellmar
