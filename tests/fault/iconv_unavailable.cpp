// Preloaded into duomira-cli, this stands for a C library without the GBK tables: every
// conversion descriptor is refused, as glibc refuses one whose tables are missing.
#include <errno.h>
#include <iconv.h>

extern "C" iconv_t iconv_open(const char*, const char*) {
  errno = EINVAL;
  return reinterpret_cast<iconv_t>(-1);
}
