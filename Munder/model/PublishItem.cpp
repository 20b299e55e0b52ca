// Status and action texts of published entries.
#include "model/PublishItem.h"

// Zero alone is success: 1 and -1 both give "Error".
std::string GetPublishStatusText(int result) { return result == 0 ? "OK" : "Error"; }

// A code outside the four cases gives an empty string.
std::string GetPublishActionName(int action) {
  switch (action) {
    case kPublishActionPublish: return "publish";
    case kPublishActionCreate: return "create";
    case kPublishActionReplace: return "replace";
    case kPublishActionLeave: return "leave";
    default: return {};
  }
}
