// Status and action texts of published entries, for the summaries.
#include "model/publishing/PublishingEngine.h"

std::string CPublishingEngine::GetStatusText(int result) { return result == 0 ? "OK" : "Error"; }

std::string CPublishingEngine::GetActionName(int action) {
  switch (action) {
    case kPublishActionPublish: return "publish";
    case kPublishActionCreate: return "create";
    case kPublishActionReplace: return "replace";
    case kPublishActionLeave: return "leave";
    default: return {};
  }
}
