/*
 * Packs UTF-8 text tables into the package at the end of an executable. Each table is read whole,
 * converted to GBK, checked by converting it back, and compressed with LzhufEncode. WithPackage
 * then rebuilds the file with these entries, and ReplaceFileContents writes it.
 */
#include "packer/interface_text_packer.h"

#include <stdexcept>
#include <string_view>

#include "packer/lzhuf_encoder.h"
#include "packer/package_writer.h"
#include "platform/byte_buffer.h"
#include "platform/file_replace.h"
#include "platform/gbk.h"
#include "platform/whole_file.h"

namespace duomira::packer {
namespace {

// One table, in GBK and compressed.
std::vector<std::uint8_t> PackedTable(const std::string& textTablePath) {
  const platform::ByteBuffer table = platform::ReadWholeFile(textTablePath);
  const std::string_view utf8(reinterpret_cast<const char*>(table.data()), table.size());
  const std::string gbk = platform::Utf8ToGbk(utf8);
  // The conversion turns what it cannot convert into "?"; a caption must not change so.
  if (platform::GbkToUtf8(gbk) != utf8) {
    throw std::runtime_error(textTablePath + " holds text that GBK cannot represent");
  }
  // The entry holds the GBK bytes, not the UTF-8 text read from the file.
  return LzhufEncode({reinterpret_cast<const std::uint8_t*>(gbk.data()), gbk.size()});
}

}  // namespace

void PackInterfaceTexts(const std::string& executablePath, const std::vector<std::string>& textTablePaths) {
  std::vector<std::vector<std::uint8_t>> entries;
  // Every table is packed before the executable is read, so a table that GBK cannot represent
  // throws before the executable is touched.
  for (const std::string& path : textTablePaths) entries.push_back(PackedTable(path));
  const platform::ByteBuffer program = platform::ReadWholeFile(executablePath);
  platform::ReplaceFileContents(executablePath, WithPackage(program.bytes(), entries));
}

}  // namespace duomira::packer
