#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "compare/compare_mode.h"
#include "compare/difference_report.h"
#include "image/address_set.h"
#include "image/firmware_image.h"
#include "platform/text_sink.h"

namespace duomira::compare {

using ReadBothImages =
    std::function<void(std::uint32_t address, std::size_t length, std::uint8_t* into1, std::uint8_t* into2)>;

// Which addresses a comparison visits: by default those from the larger lowest to the
// smaller highest address, as above. Over the union, every address either image covers,
// all of them listed: where an image leaves an address undefined, the fill it was given
// stands in (two HEX images alike, whatever the mode), and without a given fill the
// address differs as defined by the other image alone. The ranges then differ no more than
// the addresses do.
struct CompareSpan {
  bool overUnion = false;
  bool fill1Given = false;
  bool fill2Given = false;
  // Where both images map their files untouched: reads the bytes of the addresses from
  // `address` on into into1 and into2, from the files side by side, as fast as the system
  // copies them and whatever pages hold them. Called from two threads at once.
  ReadBothImages readBoth = {};
};

// Compares two images byte by byte over the addresses both cover, from the larger lowest
// to the smaller highest address: the differences the report lists. Two BIN images differ
// wherever their bytes do; two images of defined bytes (HEX) where both define differing
// bytes, and at every address only one defines ("空" in the other's column). When a HEX
// image meets a BIN image the mode decides how the addresses the HEX image leaves
// undefined take part. Outside the common range every address that one image defines
// differs as defined by it alone, whatever the mode; an image without any byte shares no
// address. Addresses in `ignored` are compared apart: they count as no difference, and the
// report only tells how many of them differ. The report keeps what `detail` asks for and reads its lines' bytes from the
// images, which must outlive it. Throws PlatformError "Stream read error" when an image
// maps a file that another program cut short meanwhile.
//
// With linesOut, the difference lines of the lines report (the header and a line per
// listed difference, where the images share an address) are written there as they are
// found, so that the report need keep no line (ReportDetail::kTotals). A comparison that
// fails has then written some of them.
DifferenceReport CompareImages(const image::FirmwareImage& image1, const image::FirmwareImage& image2, CompareMode mode,
                               ReportDetail detail = ReportDetail::kLines, const image::AddressSet& ignored = {},
                               const CompareSpan& span = {}, platform::TextSink* linesOut = nullptr);
// A report of an image that ends with the call would read freed bytes.
DifferenceReport CompareImages(image::FirmwareImage&&, const image::FirmwareImage&, CompareMode,
                               ReportDetail = ReportDetail::kLines, const image::AddressSet& = {}) = delete;
DifferenceReport CompareImages(const image::FirmwareImage&, image::FirmwareImage&&, CompareMode,
                               ReportDetail = ReportDetail::kLines, const image::AddressSet& = {}) = delete;
DifferenceReport CompareImages(image::FirmwareImage&&, image::FirmwareImage&&, CompareMode, ReportDetail = ReportDetail::kLines,
                               const image::AddressSet& = {}, const CompareSpan& = {}) = delete;

}  // namespace duomira::compare
