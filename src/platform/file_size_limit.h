#pragma once

namespace duomira::platform {

// Makes a write beyond the process's file size limit (ulimit -f) fail as any write does,
// so that it is reported as a write error instead of ending the process with SIGXFSZ.
// Called once at start-up.
void ReportFileSizeLimitAsWriteError();

}  // namespace duomira::platform
