// The FTP password question: its text, its one rule, and the way a worker thread asks it on the user-interface thread.
#pragma once

#include <functional>
#include <string>

#include "model/publishing/PublishDialogs.h"

class CPublishingInfo;

inline constexpr const char* kInvalidPasswordText = "Invalid password, please try again.";

/// "Please enter password for FTP user %s on host %s (port %d)."
std::string FtpPasswordMessage(const CPublishingInfo& settings);

/// A password may be anything but empty.
inline bool IsAcceptablePassword(const std::string& password) { return !password.empty(); }

/// Runs `ask` on the user-interface thread and waits for its answer on the
/// calling worker thread. `post` queues a call for the user-interface thread
/// (and must not run it at once). The wait also ends when `isCancelled`
/// holds: the question is then dropped unasked, or its answer ignored, and
/// the answer is a cancel, so a worker never waits for a user-interface
/// thread that is waiting for it.
CFtpPasswordAnswer AskOnUiThread(const std::function<void(std::function<void()>)>& post,
                                 std::function<CFtpPasswordAnswer()> ask, const std::function<bool()>& isCancelled);
