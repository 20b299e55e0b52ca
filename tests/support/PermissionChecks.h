// Making root obey file permission bits for a while, so that tests of unwritable files and folders run as root too.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tellmar::testing {

/// While it lives, the calling thread and the threads it starts are refused
/// what the permission bits refuse, as any user is: root's capabilities to
/// override them are taken out of the thread's effective set and put back
/// afterwards. For a user without them it changes nothing. Active() is false
/// when the capabilities could not be changed; a test then fails.
class ScopedPermissionChecks {
 public:
  ScopedPermissionChecks() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
      reduced[capability / 32].effective &= ~(1u << (capability % 32));
    }
    active_ = ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~ScopedPermissionChecks() {
    if (active_) (void)::syscall(SYS_capset, &header_, saved_);
  }
  ScopedPermissionChecks(const ScopedPermissionChecks&) = delete;
  ScopedPermissionChecks& operator=(const ScopedPermissionChecks&) = delete;

  bool Active() const { return active_; }

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
};

}  // namespace tellmar::testing
