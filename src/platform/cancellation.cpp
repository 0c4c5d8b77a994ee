#include "platform/cancellation.h"

namespace duomira::platform {
namespace {

thread_local const std::atomic<bool>* currentFlag = nullptr;

}  // namespace

CancellationScope::CancellationScope(const std::atomic<bool>* flag) : previous_(currentFlag) { currentFlag = flag; }

CancellationScope::~CancellationScope() { currentFlag = previous_; }

void ThrowIfCancelled() {
  if (currentFlag != nullptr && currentFlag->load(std::memory_order_relaxed)) throw Cancelled();
}

}  // namespace duomira::platform

namespace duomira::platform {

const std::atomic<bool>* CurrentCancellationFlag() { return currentFlag; }

}  // namespace duomira::platform
