// The messages the publishing worker threads post to their progress dialog.
#pragma once

#include <string>

#include "base/WinTypes.h"

inline constexpr UINT WM_USER = 0x0400;
/// The pass is over (both passes, once). The dialog ends with OK.
inline constexpr UINT WM_PUBLISH_DONE = WM_USER + 4;
/// Count: entries published so far (publishing pass).
inline constexpr UINT WM_PUBLISH_SUCCEEDED = WM_USER + 5;
/// Count: entries failed so far (publishing pass).
inline constexpr UINT WM_PUBLISH_FAILED = WM_USER + 6;
/// Text: the name of the entry being verified (verification pass).
inline constexpr UINT WM_PUBLISH_VERIFYING = WM_USER + 7;
/// Text: the name of the entry being published (publishing pass), before it is sent.
inline constexpr UINT WM_PUBLISH_SENDING = WM_USER + 8;
/// Text: the FTP host being connected to (either pass).
inline constexpr UINT WM_PUBLISH_CONNECTING = WM_USER + 16;

/// One posted message. The text is the message's own copy, so it stays valid
/// however late the dialog handles it.
struct CPublishMessage {
  UINT message = 0;
  int count = 0;
  std::string text;
};

/// The progress dialog's window as the workers see it. Post is called on the
/// worker thread and must only queue the message for the dialog's own thread;
/// it never blocks on the user interface.
class IPublishSink {
 public:
  virtual void Post(CPublishMessage message) = 0;

 protected:
  ~IPublishSink() = default;
};
