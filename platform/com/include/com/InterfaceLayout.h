// Where a method of an interface sits in its table of virtual functions, read from a
// pointer to the member, so declarations can be checked against the slot order peers rely on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

namespace tellmar::com {

/// The vtable slot of virtual method `method` (0 = QueryInterface), or nothing when it is
/// not virtual. Reads the Itanium C++ ABI form of a pointer to member function, which
/// every compiler for this system's targets uses.
template <class Method>
std::optional<std::size_t> VirtualSlotOf(Method method) {
  static_assert(std::is_member_function_pointer_v<Method>);
  struct Form {
    std::uintptr_t ptr;
    std::ptrdiff_t adj;
  };
  static_assert(sizeof(Method) == sizeof(Form), "not the Itanium form of a member pointer");
  Form form;
  std::memcpy(&form, &method, sizeof form);
#if defined(__arm__) || defined(__aarch64__)
  // ARM keeps the "virtual" mark in the adjustment and the plain offset in ptr.
  if ((form.adj & 1) == 0) return std::nullopt;
  return form.ptr / sizeof(void*);
#else
  // Elsewhere ptr is 1 + the byte offset into the vtable for a virtual method.
  if ((form.ptr & 1) == 0) return std::nullopt;
  return (form.ptr - 1) / sizeof(void*);
#endif
}

}  // namespace tellmar::com
