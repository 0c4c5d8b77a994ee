/*
 * For a BIN block, the constructor starts a worker that runs LoadInputBlock while recording its
 * messages and any exception. Finish joins the worker and replays both; other blocks load in
 * Finish on the caller's thread.
 */
#include "operations/background_load.h"

#include "platform/cancellation.h"

namespace duomira::operations {

BackgroundLoad::BackgroundLoad(InputBlock block, FileLoader load) : block_(std::move(block)), load_(std::move(load)) {
  if (!ReadsBin(block_.file)) return;
  // The work stops when the caller's work is asked to stop.
  worker_ = std::thread([this, stop = platform::CurrentCancellationFlag()] {
    const platform::CancellationScope scope(stop);
    try {
      image_ = LoadInputBlock(block_, messages_, load_);
    } catch (...) {
      failure_ = std::current_exception();
    }
  });
}

BackgroundLoad::~BackgroundLoad() {
  if (worker_.joinable()) worker_.join();
}

std::optional<image::LoadedImage> BackgroundLoad::Finish(platform::MessageSink& sink) {
  // No worker was started, so the load runs here and its messages go straight to sink.
  if (!worker_.joinable()) return LoadInputBlock(block_, sink, load_);
  worker_.join();
  messages_.TellTo(sink);
  // The recorded messages are told first, so they still reach the sink when the load threw.
  if (failure_) std::rethrow_exception(failure_);
  return std::move(image_);
}

}  // namespace duomira::operations
