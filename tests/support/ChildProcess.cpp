/*
 * Runs one child process and tracks it in pid_, which is positive only while there may be a child
 * left to reap. Start sets it; Stop, Wait and Running put it back to -1 once waitpid has collected
 * the child, so that a later call has nothing to signal.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace tellmar::test {

ChildProcess::~ChildProcess() { Stop(); }

void ChildProcess::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

void ChildProcess::Terminate(std::chrono::milliseconds limit) {
  // Wait gives an optional, so this asks whether the child ended at all; an exit status of 0
  // counts as ended too.
  if (pid_ > 0 && kill(pid_, SIGTERM) == 0 && Wait(limit)) return;
  Stop();
}

bool ChildProcess::Start(const std::vector<std::string>& argv) { return Start(argv, std::string()); }

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::string& errors) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!errors.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  }
  const bool started = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // After a failed posix_spawn the content of pid_ is unspecified, and Stop would signal any
  // positive number left there.
  if (!started) pid_ = -1;
  return started;
}

bool ChildProcess::Running() {
  if (pid_ <= 0) return false;
  if (waitpid(pid_, nullptr, WNOHANG) == 0) return true;
  pid_ = -1;  // reaped: the number may be reused, never signal it again
  return false;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (pid_ > 0) {
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      // An end by signal is reported the way a shell does it: SIGKILL, number 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

}  // namespace tellmar::test
