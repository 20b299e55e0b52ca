// Running a tool's script in a duktape heap of its own, within its time and memory.
#include "mundertools/ScriptHost.h"

#include <duktape.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "ScriptBinding.h"

namespace tellmar::mundertools {
namespace {

using Clock = std::chrono::steady_clock;

// What a heap may still use; its user data, read by the allocator and by the time check.
class Budget final : public script::OutCallClock {
 public:
  explicit Budget(const ScriptLimits& limits)
      : deadline_(Clock::now() + limits.time), memoryLeft_(limits.memoryBytes) {}

  bool TimedOut() const { return outside_ == 0 && Clock::now() > deadline_; }

  // Time outside the script moves the deadline on by as much.
  void Leave() override {
    if (outside_++ == 0) leftAt_ = Clock::now();
  }
  void Return() override {
    if (--outside_ == 0) deadline_ += Clock::now() - leftAt_;
  }

  // Every block carries its size in front of it, so the budget sees what is freed.
  static constexpr std::size_t kHeader = alignof(std::max_align_t);

  void* Allocate(std::size_t size) {
    if (size > memoryLeft_) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) return nullptr;
    std::memcpy(block, &size, sizeof size);
    memoryLeft_ -= size;
    return block + kHeader;
  }

  void* Reallocate(void* ptr, std::size_t size) {
    if (!ptr) return Allocate(size);
    auto* block = static_cast<unsigned char*>(ptr) - kHeader;
    std::size_t old = 0;
    std::memcpy(&old, block, sizeof old);
    if (size > old && size - old > memoryLeft_) return nullptr;
    auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kHeader));
    if (!grown) return nullptr;
    std::memcpy(grown, &size, sizeof size);
    memoryLeft_ = memoryLeft_ + old - size;
    return grown + kHeader;
  }

  void Free(void* ptr) {
    if (!ptr) return;
    auto* block = static_cast<unsigned char*>(ptr) - kHeader;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    memoryLeft_ += size;
    std::free(block);
  }

 private:
  Clock::time_point deadline_;
  Clock::time_point leftAt_;
  int outside_ = 0;
  std::size_t memoryLeft_;
};

void* AllocateIn(void* udata, duk_size_t size) { return static_cast<Budget*>(udata)->Allocate(size); }
void* ReallocateIn(void* udata, void* ptr, duk_size_t size) {
  return static_cast<Budget*>(udata)->Reallocate(ptr, size);
}
void FreeIn(void* udata, void* ptr) { static_cast<Budget*>(udata)->Free(ptr); }

// Only reached for an error outside every protected call, which the calls below never make.
[[noreturn]] void Fatal(void*, const char* message) {
  std::fprintf(stderr, "tool script: fatal: %s\n", message ? message : "");
  std::abort();
}

struct HeapDeleter {
  void operator()(duk_context* ctx) const { duk_destroy_heap(ctx); }
};

// The error on top of the stack as text (its stack trace when it has one); pops it.
std::string ErrorText(duk_context* ctx) {
  duk_safe_to_string(ctx, -1);
  duk_size_t length = 0;
  const char* text = duk_get_lstring(ctx, -1, &length);
  std::string out = script::Utf8FromScript(std::string_view(text ? text : "", text ? length : 0));
  duk_pop(ctx);
  return out;
}

duk_ret_t DefineItems(duk_context* ctx, void* udata) {
  for (const ScriptItem& item : *static_cast<std::span<const ScriptItem>*>(udata)) {
    if (item.object && item.info) {
      script::PushDispatchObject(ctx, item.object, *item.info);
    } else {
      duk_push_null(ctx);  // named, but there is nothing behind the name
    }
    duk_put_global_lstring(ctx, item.name.data(), item.name.size());
  }
  return 0;
}

}  // namespace

HRESULT RunScriptFunction(std::string_view source, std::span<const ScriptItem> items, std::string_view function,
                          VARIANT* result, std::string* error, const ScriptLimits& limits) {
  if (!result) return E_POINTER;
  VariantClear(result);
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return E_FAIL;
  };

  Budget budget(limits);
  std::unique_ptr<duk_context, HeapDeleter> heap(
      duk_create_heap(AllocateIn, ReallocateIn, FreeIn, &budget, Fatal));
  if (!heap) return fail("no memory for a script heap");
  duk_context* ctx = heap.get();
  script::SetOutCallClock(ctx, &budget);
  if (duk_safe_call(ctx, DefineItems, &items, 0, 1) != DUK_EXEC_SUCCESS) return fail(ErrorText(ctx));
  duk_pop(ctx);

  duk_push_string(ctx, "tool script");  // the file name its errors mention
  if (duk_pcompile_lstring_filename(ctx, 0, source.data(), source.size()) != 0) return fail(ErrorText(ctx));
  if (duk_pcall(ctx, 0) != DUK_EXEC_SUCCESS) return fail(ErrorText(ctx));
  duk_pop(ctx);

  if (!duk_get_global_lstring(ctx, function.data(), function.size())) return DISP_E_MEMBERNOTFOUND;
  if (duk_pcall(ctx, 0) != DUK_EXEC_SUCCESS) return fail(ErrorText(ctx));
  script::ToVariant(ctx, -1, result);
  duk_pop(ctx);
  return S_OK;
}

extern "C" int tellmar_script_timed_out(void* udata) {
  return udata && static_cast<const Budget*>(udata)->TimedOut() ? 1 : 0;
}

}  // namespace tellmar::mundertools
