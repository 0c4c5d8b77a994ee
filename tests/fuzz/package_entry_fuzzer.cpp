// Any bytes as an executable that may carry a package, the first byte choosing the entry:
// reading it never reaches outside the file and gives at most the file's bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "package/package_reader.h"
#include "property_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // −4 to 3, so that negative indexes and the entries of small packages are all tried.
  const auto index = static_cast<std::int32_t>(static_cast<std::int8_t>(data[0]) % 4);
  std::vector<std::uint8_t> file(data + 1, data + size);
  const duomira::platform::ByteBuffer entry = duomira::package::ExtractPackageEntry(file, index);
  FUZZ_CHECK(entry.size() <= file.size());
  return 0;
}
