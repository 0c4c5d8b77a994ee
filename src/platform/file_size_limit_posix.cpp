#include "platform/file_size_limit.h"

#include <signal.h>

namespace duomira::platform {

// With SIGXFSZ ignored, the write that crosses the limit returns EFBIG instead.
void ReportFileSizeLimitAsWriteError() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace duomira::platform
