#pragma once

#include <exception>
#include <thread>
#include <utility>

#include "platform/cancellation.h"

namespace duomira::platform {

// Runs first() on this thread while second() runs on another, under the same stop flag, and
// returns when both are done; what either threw is thrown here, first()'s before second()'s.
// For work on large inputs that splits in two, the halves told apart by the caller.
template <class First, class Second>
void RunOnBothCores(First&& first, Second&& second) {
  std::exception_ptr secondFailure;
  std::thread worker([&second, &secondFailure, stop = CurrentCancellationFlag()] {
    const CancellationScope scope(stop);
    try {
      std::forward<Second>(second)();
    } catch (...) {
      secondFailure = std::current_exception();
    }
  });
  try {
    std::forward<First>(first)();
  } catch (...) {
    worker.join();
    throw;
  }
  worker.join();
  if (secondFailure) std::rethrow_exception(secondFailure);
}

}  // namespace duomira::platform
