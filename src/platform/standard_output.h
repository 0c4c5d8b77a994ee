#pragma once

namespace duomira::platform {

// Lets stdout and stderr pass the program's bytes unchanged: on Windows the C library
// would write each "\n" as CR LF, and a report would differ from the one made on Linux.
void UseBinaryStandardOutput();

// Whether stdout is a console that shows GBK rather than UTF-8: on Windows a console set
// to code page 936. Output that goes to a file or a pipe is taken for UTF-8, as on Linux.
bool StandardOutputShowsGbk();

}  // namespace duomira::platform
