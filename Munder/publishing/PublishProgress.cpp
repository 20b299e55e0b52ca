// What a publishing progress dialog shows, kept up to date by the worker's messages.
#include "publishing/PublishProgress.h"

#include <algorithm>

CPublishProgress::CPublishProgress(PublishPass pass, int total)
    : pass_(pass), total_(std::max(total, 0)), text_(pass == PublishPass::Publishing ? kPublishingText : "") {}

int CPublishProgress::Done() const { return std::min(succeeded_ + failed_, total_); }

bool CPublishProgress::Apply(const CPublishMessage& message) {
  switch (message.message) {
    case WM_PUBLISH_DONE: finished_ = true; return true;
    case WM_PUBLISH_VERIFYING:
      currentFile_ = message.text;
      if (pass_ == PublishPass::Verification) text_ = "Verifying: " + message.text + " ...";
      break;
    case WM_PUBLISH_SENDING: currentFile_ = message.text; break;
    case WM_PUBLISH_CONNECTING:
      // In the publishing dialog it stays until the next counter changes.
      text_ = "Connecting to FTP Server " + message.text + " ...";
      break;
    case WM_PUBLISH_SUCCEEDED:
    case WM_PUBLISH_FAILED:
      if (pass_ != PublishPass::Publishing) break;
      (message.message == WM_PUBLISH_SUCCEEDED ? succeeded_ : failed_) = message.count;
      text_ = kPublishingText;
      break;
    default: break;
  }
  return false;
}
