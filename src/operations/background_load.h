#pragma once

#include <exception>
#include <optional>
#include <thread>

#include "operations/input_block.h"
#include "platform/recording_message_sink.h"

namespace duomira::operations {

// Loads an input block on a second thread, so that its file is read on one core while the
// caller loads the other input on its own: for large files the wait is that of the larger
// file, not of both. That pays for a BIN file, whose reading is the whole of its load;
// a file of records loads in Finish, as before, since its reader takes both cores for a
// large text by itself and lets the text go once decoded, which holding two texts at once
// would not. What the user reads stays what loading one after the other tells: the
// block's messages are held back until Finish, which the caller reaches only when its own
// load worked.
class BackgroundLoad {
 public:
  BackgroundLoad(InputBlock block, FileLoader load = image::LoadImageFile);
  // Waits for the load to end: work on the caller's stack may still be in use.
  ~BackgroundLoad();
  BackgroundLoad(const BackgroundLoad&) = delete;
  BackgroundLoad& operator=(const BackgroundLoad&) = delete;

  // Waits for the load, tells its messages to sink and gives what LoadInputBlock gives;
  // rethrows what the load threw (Cancelled, an error of the system).
  std::optional<image::LoadedImage> Finish(platform::MessageSink& sink);

 private:
  InputBlock block_;
  FileLoader load_;
  platform::RecordingMessageSink messages_;
  std::optional<image::LoadedImage> image_;
  std::exception_ptr failure_;
  std::thread worker_;
};

}  // namespace duomira::operations
