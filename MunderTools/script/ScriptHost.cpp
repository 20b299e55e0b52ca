// Running a tool's script in a duktape heap of its own, within its time and memory.
#include "mundertools/ScriptHost.h"

#include <duktape.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "ScriptBinding.h"

namespace tellmar::mundertools {
namespace {

using Clock = std::chrono::steady_clock;

// How often the watchdog asks the running script to look at the clock, and the program's
// windows to repaint once a run goes on.
constexpr auto kTick = std::chrono::milliseconds(10);
constexpr auto kFirstPump = std::chrono::milliseconds(100);
constexpr auto kPumpEvery = std::chrono::milliseconds(50);

std::atomic<ScriptWait*> g_wait{nullptr};

// What a heap may still use; its user data, read by the allocator and by the time check.
class Budget final : public script::OutCallClock {
 public:
  explicit Budget(const ScriptLimits& limits)
      : start_(Clock::now()),
        deadline_(start_ + limits.time),
        nextPump_(start_ + kFirstPump),
        memoryLeft_(limits.memoryBytes) {}
  Budget(const Budget&) = delete;
  Budget& operator=(const Budget&) = delete;
  ~Budget() {
    if (pumped_) pumped_->Done();
  }

  // Checks stop the script only while it runs inside a protected call: between those the
  // host itself calls duktape, where a stop would have nowhere to go.
  void Arm() { armed_ = true; }
  void Disarm() { armed_ = false; }
  // Once past its time, the run stays stopped.
  bool Expired() const { return expired_; }

  bool TimedOut() {
    tellmar_script_tick.store(false, std::memory_order_relaxed);
    if (!armed_ || waiting_ > 0) return false;
    if (expired_) return true;
    const Clock::time_point now = Clock::now();
    if (now > deadline_) {
      expired_ = true;
      return true;
    }
    if (now >= nextPump_) {
      nextPump_ = now + kPumpEvery;
      if (ScriptWait* wait = g_wait.load()) {
        pumped_ = wait;
        wait->Pump();
      }
    }
    return false;
  }

  // A call that waits for the user moves the deadline on by as long as it waits.
  void Leave() override {
    if (waiting_++ == 0) leftAt_ = Clock::now();
  }
  void Return() override {
    if (--waiting_ == 0) {
      const auto waited = Clock::now() - leftAt_;
      deadline_ += waited;
      nextPump_ += waited;
    }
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
  Clock::time_point start_;
  Clock::time_point deadline_;
  Clock::time_point nextPump_;
  Clock::time_point leftAt_;
  int waiting_ = 0;
  bool armed_ = false;
  bool expired_ = false;
  ScriptWait* pumped_ = nullptr;
  std::size_t memoryLeft_;
};

// Ticks while a run lasts, so that the script looks at the clock every few milliseconds
// whatever it does, not only every so many instructions.
class Watchdog {
 public:
  Watchdog()
      : thread_([this] {
          std::unique_lock<std::mutex> lock(mutex_);
          while (!stop_) {
            if (!wake_.wait_for(lock, kTick, [this] { return stop_; })) {
              tellmar_script_tick.store(true, std::memory_order_relaxed);
            }
          }
        }) {}
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};

std::string StoppedMessage(std::chrono::milliseconds limit) {
  const auto ms = limit.count();
  const std::string time = ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
  return "The script was stopped: it ran past its time limit of " + time + ".";
}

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
      script::PushDispatchObject(ctx, item.object, *item.info, &item.waitsForUser);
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
  const Watchdog watchdog;
  std::unique_ptr<duk_context, HeapDeleter> heap(duk_create_heap(AllocateIn, ReallocateIn, FreeIn, &budget, Fatal));
  if (!heap) return fail("no memory for a script heap");
  duk_context* ctx = heap.get();
  script::SetOutCallClock(ctx, &budget);
  // Each step runs protected; a failure past the time limit is the stop, whatever the
  // script threw on its way out.
  auto step = [&](auto&& call) {
    budget.Arm();
    const bool done = call();
    budget.Disarm();
    return done;
  };
  auto failure = [&] { return fail(budget.Expired() ? StoppedMessage(limits.time) : ErrorText(ctx)); };

  if (!step([&] { return duk_safe_call(ctx, DefineItems, &items, 0, 1) == DUK_EXEC_SUCCESS; })) return failure();
  duk_pop(ctx);

  duk_push_string(ctx, "tool script");  // the file name its errors mention
  if (!step([&] { return duk_pcompile_lstring_filename(ctx, 0, source.data(), source.size()) == 0; })) return failure();
  if (!step([&] { return duk_pcall(ctx, 0) == DUK_EXEC_SUCCESS; })) return failure();
  duk_pop(ctx);

  if (!duk_get_global_lstring(ctx, function.data(), function.size())) return DISP_E_MEMBERNOTFOUND;
  if (!step([&] { return duk_pcall(ctx, 0) == DUK_EXEC_SUCCESS; })) return failure();
  script::ToVariant(ctx, -1, result);
  duk_pop(ctx);
  return S_OK;
}

void SetScriptWait(ScriptWait* wait) { g_wait.store(wait); }

extern "C" int tellmar_script_timed_out(void* udata) {
  return udata && static_cast<Budget*>(udata)->TimedOut() ? 1 : 0;
}

}  // namespace tellmar::mundertools
