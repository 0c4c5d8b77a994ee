#pragma once

#include <functional>
#include <string>

#include "platform/file_replace.h"

namespace duomira::platform {

// Writes a named output that is no file to replace as a stream, from its start on: "-" is
// standard output; on POSIX systems a FIFO, a character device or a socket (also the one a
// symbolic link names) is opened and written to, a FIFO waiting for its reader as any
// writer does; /dev/stdout, /dev/stderr, /dev/fd/N write to that open descriptor (see
// DescriptorNamed). What a stream has taken stays written when a later part fails.
// Returns false, having written nothing, for a regular file, a new name or anything else,
// which the safe replace takes (and refuses where it must). Throws PlatformError: "Cannot
// create file NAME" with the reason when the stream cannot be opened, "Stream write error"
// with the reason when writing fails, and whatever `produce` throws.
bool WriteAsStream(const std::string& fileName, const std::function<void(ContentSink&)>& produce);

}  // namespace duomira::platform
