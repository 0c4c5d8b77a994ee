#pragma once

#include <atomic>
#include <exception>

namespace duomira::platform {

// Thrown where long work notices that it was asked to stop.
class Cancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "cancelled"; }
};

// Makes `flag` the stop flag of the work the calling thread does while the scope lives.
// The core's long loops (reading records, comparing, writing blocks) call ThrowIfCancelled
// now and then, so that a command run on a worker thread can be stopped; a save stopped so
// leaves its target untouched, as any failed write does. Threads without a scope never stop.
class CancellationScope {
 public:
  explicit CancellationScope(const std::atomic<bool>& flag) : CancellationScope(&flag) {}
  // nullptr: work that never stops, as on a thread without a scope.
  explicit CancellationScope(const std::atomic<bool>* flag);
  ~CancellationScope();
  CancellationScope(const CancellationScope&) = delete;
  CancellationScope& operator=(const CancellationScope&) = delete;

 private:
  const std::atomic<bool>* previous_;
};

// Throws Cancelled when the calling thread's work was asked to stop.
void ThrowIfCancelled();

// The stop flag of the calling thread's work, for a thread it starts to share (nullptr: none).
const std::atomic<bool>* CurrentCancellationFlag();

}  // namespace duomira::platform
