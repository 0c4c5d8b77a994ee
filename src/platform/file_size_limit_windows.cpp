#include "platform/file_size_limit.h"

namespace duomira::platform {

// Windows has no file size limit of a process; a write fails only as any write does.
void ReportFileSizeLimitAsWriteError() {}

}  // namespace duomira::platform
