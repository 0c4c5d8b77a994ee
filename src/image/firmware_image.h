#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/byte_buffer.h"

namespace duomira::image {

// The file forms, those that are read before those that are only written.
enum class FileFormat { kBin, kHex, kSrec, kElf, kUf2, kDfuse, kTiTxt, kVmem, kCArray, kHexDump };

// Which addresses an image defines, which decides how it meets another in a comparison.
enum class ImageKind {
  kBin,      // a raw binary: every address from its base to its last byte
  kRecords,  // only the addresses its records, sections, blocks or elements give: every other form
};

inline ImageKind KindOf(FileFormat format) { return format == FileFormat::kBin ? ImageKind::kBin : ImageKind::kRecords; }

// The addresses first to last, both included.
struct AddressRange {
  std::uint32_t first;
  std::uint32_t last;
  bool operator==(const AddressRange&) const = default;
};

// A USB device as a DFU suffix names it: vendor, product and release (bcdDevice).
struct UsbDevice {
  std::uint16_t vendor;
  std::uint16_t product;
  std::uint16_t release;
  bool operator==(const UsbDevice&) const = default;
};

// What a container file says about the device its image is for, kept so that writing the
// image in the same form again says it again.
struct DeviceFacts {
  std::optional<std::uint32_t> uf2Family;    // the UF2 family the blocks were read for
  std::optional<UsbDevice> dfuDevice;        // the device of a DfuSe file's suffix
  std::optional<std::uint8_t> dfuAlternate;  // the alternate setting of the DfuSe targets read
  bool operator==(const DeviceFacts&) const = default;
};

// Consecutive defined addresses from start on, one byte each (at least one).
struct AddressRun {
  std::uint32_t start;
  std::span<const std::uint8_t> bytes;

  std::uint32_t last() const { return static_cast<std::uint32_t>(start + (bytes.size() - 1)); }
  // One past the last address; 2^32 for a run that ends at 0xFFFFFFFF.
  std::uint64_t end() const { return std::uint64_t{start} + bytes.size(); }
};

// One firmware image: the bytes it defines anywhere in the 32-bit address space, as
// ordered runs that neither overlap nor touch. Memory is the defined bytes (a BIN file's
// bytes stay mapped where the file system allows) plus a little per run, never the span
// between the lowest and the highest address.
class FirmwareImage {
 public:
  // The bytes of a raw binary file, its first byte at base. The last byte must lie within
  // the address space: base + size - 1 <= 0xFFFFFFFF.
  static FirmwareImage FromBin(platform::ByteBuffer bytes, std::uint32_t base, std::uint8_t fill = 0);

  // An image without any byte, of the given format.
  explicit FirmwareImage(FileFormat format = FileFormat::kHex, std::uint8_t fill = 0)
      : format_(format), kind_(KindOf(format)), fill_(fill) {}

  FileFormat format() const { return format_; }
  // A BIN image stays one of kind BIN as long as its bytes form one stretch; one that a
  // range operation cut apart defines only its runs, as an image of records does.
  ImageKind kind() const { return kind_; }
  // The byte that stands for an undefined address: written into the gaps of a BIN file,
  // and compared where the filled compare mode asks for it.
  std::uint8_t fill() const { return fill_; }
  // The address of a BIN image's first byte, also when the file is empty; 0 for others.
  std::uint32_t base() const { return base_; }
  // For an image built from a BIN image's bytes: where its first byte lies when it has none
  // (see kind). Nothing for an image of another format.
  void SetBinBase(std::uint32_t base);

  // Where the program starts, as a HEX file's start address record, an S-record file's end
  // record or an ELF file's entry gave it; nullopt where the file gave none.
  std::optional<std::uint32_t> startAddress() const { return startAddress_; }
  void SetStartAddress(std::optional<std::uint32_t> address) { startAddress_ = address; }
  const DeviceFacts& device() const { return device_; }
  void SetDevice(DeviceFacts device) { device_ = device; }

  const std::vector<AddressRun>& runs() const { return runs_; }
  bool empty() const { return runs_.empty(); }
  // The lowest and the highest defined address; nullopt for an image without bytes.
  std::optional<AddressRange> range() const;
  std::uint64_t DefinedByteCount() const;

  // Throws PlatformError "Stream read error" when the image's bytes map a file that
  // another program cut short meanwhile, so that what was read (zeros in place of the lost
  // bytes) is not taken for the file's content. Whoever reads the bytes calls it afterwards.
  void EnsureIntact() const { storage_.EnsureIntact(); }
  // Whether the bytes are a mapped file's, as they stand in the file (a BIN image).
  bool MapsFile() const { return storage_.MapsFile(); }

  // Keeps only the bytes at the addresses of `ranges` (ascending, neither overlapping nor
  // touching); the others become undefined. The bytes stay where they are: no copy.
  void KeepOnly(std::span<const AddressRange> ranges);

  // Moves every byte, the start address and a BIN image's base by delta. Throws
  // std::out_of_range, moving nothing, when a defined address or the start address would
  // leave the address space (callers check first and say why).
  void MoveBy(std::int64_t delta);

 private:
  friend class ImageBuilder;

  // Settles the kind of a BIN image after its runs changed: BIN while they are at most one
  // stretch, which then starts at base; the base of one without bytes stays.
  void SettleBinKind();

  FileFormat format_;
  ImageKind kind_;
  std::uint8_t fill_;
  std::uint32_t base_ = 0;
  std::optional<std::uint32_t> startAddress_;
  DeviceFacts device_;
  platform::ByteBuffer storage_;  // holds the bytes of every run
  std::vector<AddressRun> runs_;  // ascending; views into storage_
};

}  // namespace duomira::image
