#include "package/interface_texts.h"

#include "package/byte_sink.h"
#include "package/lzhuf_decoder.h"
#include "package/package_reader.h"

namespace duomira::package {

TextTable LoadInterfaceTexts(const std::string& executablePath, std::int32_t entryIndex) {
  const platform::ByteBuffer entry = ReadPackageEntry(executablePath, entryIndex);
  MemorySink plain;
  if (!LzhufDecode(entry.bytes(), plain)) return TextTable();
  return TextTable(std::string_view(reinterpret_cast<const char*>(plain.bytes().data()), plain.bytes().size()));
}

}  // namespace duomira::package
