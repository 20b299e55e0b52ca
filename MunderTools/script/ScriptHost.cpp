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

std::string TimeLimitMessage(std::chrono::milliseconds limit) {
  const auto ms = limit.count();
  const std::string time = ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
  return "The script was stopped: it ran past its time limit of " + time + ".";
}

// What a heap may still use; its user data, read by the allocator and by the time check.
class Budget final : public script::OutCallClock {
 public:
  explicit Budget(const ScriptLimits& limits)
      : limit_(limits.time),
        deadline_(Clock::now() + limits.time),
        nextPump_(deadline_ - limits.time + kFirstPump),
        memoryLeft_(limits.memoryBytes) {}
  Budget(const Budget&) = delete;
  Budget& operator=(const Budget&) = delete;
  ~Budget() {
    if (pumped_) pumped_->Done();
  }

  // Checks stop the script only while the heap is used inside protected calls: outside
  // them a stop would have nowhere to go.
  void Arm() { armed_ = true; }
  void Disarm() {
    armed_ = false;
    tellmar_script_tick.store(false, std::memory_order_relaxed);  // a stopped run leaves none behind
  }
  // Once stopped (past its time, or by the user), the run stays stopped, and why.
  bool Stopped() const { return stopped_; }
  const std::string& Why() const { return why_; }

  bool TimedOut() {
    if (!armed_ || waiting_ > 0) return false;
    // A stopped run keeps the tick up, so that every check point fails at once wherever
    // the script's code goes next (a catch, a finalizer, another thread of it).
    if (stopped_) return true;
    tellmar_script_tick.store(false, std::memory_order_relaxed);
    const Clock::time_point now = Clock::now();
    if (now > deadline_) {
      Stop(TimeLimitMessage(limit_));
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

  // A call that waits for the user moves the deadline on by as long as it waits, unless
  // it showed the user nothing to answer.
  void Leave() override {
    if (waiting_++ == 0) leftAt_ = Clock::now();
  }
  void Return(bool counts) override {
    if (--waiting_ == 0 && !counts) {
      const auto waited = Clock::now() - leftAt_;
      deadline_ += waited;
      nextPump_ += waited;
    }
  }
  void StopByUser() override { Stop("The script was stopped: its dialog was closed."); }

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
  void Stop(std::string why) {
    if (!stopped_) why_ = std::move(why);
    stopped_ = true;
    tellmar_script_tick.store(true, std::memory_order_relaxed);
  }

  std::chrono::milliseconds limit_;
  Clock::time_point deadline_;
  Clock::time_point nextPump_;
  Clock::time_point leftAt_;
  int waiting_ = 0;
  bool armed_ = false;
  bool stopped_ = false;
  std::string why_;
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

void* AllocateIn(void* udata, duk_size_t size) { return static_cast<Budget*>(udata)->Allocate(size); }
void* ReallocateIn(void* udata, void* ptr, duk_size_t size) {
  return static_cast<Budget*>(udata)->Reallocate(ptr, size);
}
void FreeIn(void* udata, void* ptr) { static_cast<Budget*>(udata)->Free(ptr); }

// What the fatal handler throws. duktape calls it only for an error outside every protected
// call, which the run never makes; should it happen all the same, the run ends with a
// message instead of the program.
struct HeapGaveUp {
  std::string message;
};

[[noreturn]] void Fatal(void*, const char* message) { throw HeapGaveUp{message ? message : ""}; }

struct HeapDeleter {
  void operator()(duk_context* ctx) const { duk_destroy_heap(ctx); }
};

// What the protected run reads and fills.
struct Run {
  std::span<const ScriptItem> items;
  std::string_view source;
  std::string_view function;
  script::OutCallClock* clock = nullptr;
  VARIANT* result = nullptr;
  bool found = false;
};

// The whole run in one protected call: the script's code, and every call into the heap
// that could meet some of it (a getter, a proxy trap, a finalizer run by the collector).
duk_ret_t RunProtected(duk_context* ctx, void* udata) {
  Run& run = *static_cast<Run*>(udata);
  script::SetOutCallClock(ctx, run.clock);
  for (const ScriptItem& item : run.items) {
    if (item.object && item.info) {
      script::PushDispatchObject(ctx, item.object, *item.info, &item.waitsForUser);
    } else {
      duk_push_null(ctx);  // named, but there is nothing behind the name
    }
    duk_put_global_lstring(ctx, item.name.data(), item.name.size());
  }
  duk_push_string(ctx, "tool script");  // the file name its errors mention
  duk_compile_lstring_filename(ctx, 0, run.source.data(), run.source.size());
  duk_call(ctx, 0);
  duk_pop(ctx);
  run.found = duk_get_global_lstring(ctx, run.function.data(), run.function.size()) != 0;
  if (!run.found) return 0;
  duk_call(ctx, 0);
  script::ToVariant(ctx, -1, run.result);
  return 0;
}

// The thrown value on top of the stack as text; a toString or proxy trap of the script's
// may run here, so this too is a protected call.
duk_ret_t ThrownText(duk_context* ctx, void*) {
  duk_to_string(ctx, -1);
  return 1;
}

}  // namespace

HRESULT RunScriptFunction(std::string_view source, std::span<const ScriptItem> items, std::string_view function,
                          VARIANT* result, std::string* error, const ScriptLimits& limits) {
  if (!result) return E_POINTER;
  VariantClear(result);
  auto fail = [&](std::string why) {
    VariantClear(result);
    if (error) *error = std::move(why);
    return E_FAIL;
  };

  // The run's own references to what the script sees, kept until its heap is gone.
  std::vector<com::ComPtr<IDispatch>> held;
  for (const ScriptItem& item : items) held.emplace_back(item.object);

  Budget budget(limits);
  const Watchdog watchdog;
  std::unique_ptr<duk_context, HeapDeleter> heap(duk_create_heap(AllocateIn, ReallocateIn, FreeIn, &budget, Fatal));
  if (!heap) return fail("no memory for a script heap");
  duk_context* ctx = heap.get();

  Run run{items, source, function, &budget, result};
  HRESULT hr = S_OK;
  std::string why;
  try {
    budget.Arm();
    if (duk_safe_call(ctx, RunProtected, &run, 0, 1) != DUK_EXEC_SUCCESS) {
      hr = E_FAIL;
      if (!budget.Stopped()) {
        const bool readable = duk_safe_call(ctx, ThrownText, nullptr, 1, 1) == DUK_EXEC_SUCCESS;
        duk_size_t length = 0;
        const char* text = readable ? duk_get_lstring(ctx, -1, &length) : nullptr;
        why = text ? script::Utf8FromScript(std::string_view(text, length)) : "an error that has no text";
      }
    } else if (!run.found) {
      hr = DISP_E_MEMBERNOTFOUND;
    }
    // Freeing the heap runs the script's finalizers, still within the run's time.
    heap.reset();
    budget.Disarm();
  } catch (const HeapGaveUp& gaveUp) {
    // duktape holds its heap unsafe to go on with, to free too: it is left as it is.
    (void)heap.release();
    return fail("The script host failed: " + gaveUp.message);
  }
  if (budget.Stopped()) return fail(budget.Why());
  if (hr == E_FAIL) return fail(why);
  return hr;
}

void SetScriptWait(ScriptWait* wait) { g_wait.store(wait); }

extern "C" int tellmar_script_timed_out(void* udata) {
  return udata && static_cast<Budget*>(udata)->TimedOut() ? 1 : 0;
}

}  // namespace tellmar::mundertools
