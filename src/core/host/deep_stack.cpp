#include "host/deep_stack.h"

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <string>

#include "syntax/limits.h"
#include "tokens/stop.h"

namespace tolvar {
namespace {

// The stack one level of nesting takes at the most: the grammar's
// deepest-reaching rule takes about 1.3 KiB a level with the flags the core
// ships with. Sanitizers make frames several times larger.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TOLVAR_LARGE_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TOLVAR_LARGE_FRAMES 1
#endif
#endif
#ifdef TOLVAR_LARGE_FRAMES
constexpr std::size_t kStackPerLevel = 8 * 1024;
#else
constexpr std::size_t kStackPerLevel = 2 * 1024;
#endif

// What the expansion needs beside its nesting, and what is left below the
// floor for the calls a parse makes after its last check.
constexpr std::size_t kStackBase = 1024 * 1024;
constexpr std::size_t kStackMargin = 256 * 1024;

struct Job {
  const Callback<void(std::uintptr_t)>* work;
  std::size_t bytes;
  std::exception_ptr failure;
};

void* run_job(void* arg) {
  Job& job = *static_cast<Job*>(arg);
  try {
    (*job.work)(stack_position() - (job.bytes - kStackMargin));
  } catch (...) {
    job.failure = std::current_exception();
  }
  return nullptr;
}

// Owns a thread attribute object for the time of one start.
class ThreadAttributes {
 public:
  ThreadAttributes() : ok_(pthread_attr_init(&attr_) == 0) {}
  ~ThreadAttributes() {
    if (ok_) pthread_attr_destroy(&attr_);
  }
  ThreadAttributes(const ThreadAttributes&) = delete;
  ThreadAttributes& operator=(const ThreadAttributes&) = delete;
  pthread_attr_t* get() { return ok_ ? &attr_ : nullptr; }

 private:
  pthread_attr_t attr_;
  bool ok_;
};

[[noreturn]] void cannot_start(int error) {
  stop(std::string("internal error in tolvar-derive: cannot start a thread "
                   "with a stack deep enough for this definition: ") +
       std::strerror(error));
}

}  // namespace

std::size_t deep_stack_size(std::size_t tokens) {
  constexpr std::size_t kGranule = 64 * 1024;  // a multiple of any page size
  std::size_t levels =
      std::min(tokens, static_cast<std::size_t>(kMaxNesting) + 1);
  std::size_t bytes = kStackBase + kStackMargin + levels * kStackPerLevel;
  return (bytes + kGranule - 1) / kGranule * kGranule;
}

void run_on_own_stack(std::size_t bytes,
                      const Callback<void(std::uintptr_t)>& work) {
  ThreadAttributes attributes;
  if (attributes.get() == nullptr) cannot_start(ENOMEM);
  if (int error = pthread_attr_setstacksize(attributes.get(), bytes))
    cannot_start(error);
  Job job{&work, bytes, nullptr};
  pthread_t thread;
  if (int error = pthread_create(&thread, attributes.get(), run_job, &job))
    cannot_start(error);
  pthread_join(thread, nullptr);
  if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace tolvar
