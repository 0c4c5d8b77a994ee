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

void PackInterfaceTexts(const std::string& executablePath, const std::string& textTablePath) {
  const platform::ByteBuffer table = platform::ReadWholeFile(textTablePath);
  const std::string_view utf8(reinterpret_cast<const char*>(table.data()), table.size());
  const std::string gbk = platform::Utf8ToGbk(utf8);
  // The conversion turns what it cannot convert into "?"; a caption must not change so.
  if (platform::GbkToUtf8(gbk) != utf8) {
    throw std::runtime_error(textTablePath + " holds text that GBK cannot represent");
  }
  const std::vector<std::uint8_t> entry = LzhufEncode({reinterpret_cast<const std::uint8_t*>(gbk.data()), gbk.size()});

  const platform::ByteBuffer program = platform::ReadWholeFile(executablePath);
  platform::ReplaceFileContents(executablePath, WithPackage(program.bytes(), {entry}));
}

}  // namespace duomira::packer
