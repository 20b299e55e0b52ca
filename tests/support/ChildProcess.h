// A child process for tests: started with an argument vector, waited for with a limit.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tellmar::test {

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  /// Kills a child that is still running, so a failed test leaves nothing behind.
  ~ChildProcess();

  /// Starts `argv[0]` with `argv`; false when it could not be started.
  bool Start(const std::vector<std::string>& argv);
  /// Starts it with its standard error appended to the file `errors`.
  bool Start(const std::vector<std::string>& argv, const std::string& errors);
  /// The exit status once the child has ended within `limit`, else nothing.
  std::optional<int> Wait(std::chrono::milliseconds limit);
  bool Running();
  /// Kills the child at once (SIGKILL, as a crash would end it) and reaps it.
  void Stop();
  /// Asks the child to end (SIGTERM), so that it cleans up after itself, and
  /// kills it when it has not ended within `limit`.
  void Terminate(std::chrono::milliseconds limit);
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

}  // namespace tellmar::test
