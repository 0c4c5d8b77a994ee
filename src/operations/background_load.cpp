#include "operations/background_load.h"

#include "image/format_table.h"
#include "platform/cancellation.h"

namespace duomira::operations {

namespace {

// Whether the block names a BIN file: by the format given, else by its name.
bool ReadsBin(const image::FileBlock& block) {
  if (block.format) return *block.format == image::FileFormat::kBin;
  const image::FormatEntry* byName = image::FormatByExtension(block.fileName);
  return byName != nullptr && byName->format == image::FileFormat::kBin;
}

}  // namespace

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
  if (!worker_.joinable()) return LoadInputBlock(block_, sink, load_);
  worker_.join();
  messages_.TellTo(sink);
  if (failure_) std::rethrow_exception(failure_);
  return std::move(image_);
}

}  // namespace duomira::operations
