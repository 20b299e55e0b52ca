// Result values: success, or an error code with the reason, returned across layers.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace tellmar {

/// What went wrong, coarsely; the message carries the detail for the user.
enum class ErrorKind {
  None = 0,
  NotFound,      ///< a file, key, node or entry that is not there
  Io,            ///< reading or writing failed (the OS error is in `sysError`)
  Parse,         ///< input that does not parse (the message is the parser's)
  Invalid,       ///< input that parses but breaks a rule
  AccessDenied,  ///< refused: outside the project, read-only, not permitted
  Cancelled,     ///< the user or the caller stopped the work
  Unsupported,   ///< not possible here
  Internal,      ///< a library failed in a way the caller cannot act on
};

/// Success or failure with a reason. Cheap to return; `[[nodiscard]]` so a
/// failure is never dropped silently.
class [[nodiscard]] Status {
 public:
  Status() = default;
  static Status Ok() { return {}; }
  static Status Error(ErrorKind kind, std::string message, int sysError = 0) {
    assert(kind != ErrorKind::None && "an error needs a kind");
    Status s;
    s.kind_ = kind;
    s.message_ = std::move(message);
    s.sysError_ = sysError;
    return s;
  }

  bool ok() const { return kind_ == ErrorKind::None; }
  explicit operator bool() const { return ok(); }
  ErrorKind kind() const { return kind_; }
  const std::string& message() const { return message_; }
  /// The operating system's error number where one caused the failure, else 0.
  int sysError() const { return sysError_; }

 private:
  ErrorKind kind_ = ErrorKind::None;
  std::string message_;
  int sysError_ = 0;
};

/// A value or the Status that explains why there is none.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}       // NOLINT: implicit by design
  Result(Status error) : status_(std::move(error)) {  // NOLINT: implicit by design
    assert(!status_.ok() && "a Result without a value needs an error");
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Status& status() const { return status_; }

  T& value() & {
    assert(ok());
    return *value_;
  }
  const T& value() const& {
    assert(ok());
    return *value_;
  }
  T&& value() && {
    assert(ok());
    return std::move(*value_);
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

 private:
  std::optional<T> value_;
  Status status_;
};

}  // namespace tellmar
