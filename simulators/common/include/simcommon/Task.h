// Navigation tasks of the simulators: go and prev with their target and variable settings.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/WinTypes.h"

/// The target of a go task. Only the href is used by navigation; the other
/// three are recorded as the mark-up gave them and sent nowhere.
struct CNameValuePair {
  std::string name;   ///< the href
  BYTE flag = 0;      ///< sendreferer: 1 true
  int number = 0;     ///< method: 1 post, 0 get
  std::string value;  ///< accept-charset
};

/// A WML task, owned by the line, soft key or event binding that carries it.
class CTask {
 public:
  static constexpr int kGo = 0;
  static constexpr int kPrev = 1;

  /// A task of `kind` without target and without variable settings.
  explicit CTask(int kind);
  /// A task with a go target made from the four attribute texts: post when
  /// `method` begins with "post", sendreferer when `sendReferer` begins with
  /// "true" (both without regard to case).
  CTask(int kind, std::string_view href, std::string_view method, std::string_view sendReferer,
        std::string_view acceptCharset);
  /// A deep copy: the copy owns a target of its own.
  CTask(const CTask& other);
  CTask& operator=(const CTask& other);
  ~CTask();

  int kind = kGo;
  /// Null unless the task goes somewhere.
  std::unique_ptr<CNameValuePair> goTarget;
  /// Applied before the task acts, in this (byte-wise) order of names.
  std::map<std::string, std::string> variables;
};

namespace tellmar::sim {
/// True when `text` begins with `prefix`, compared without regard to ASCII case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
}  // namespace tellmar::sim
