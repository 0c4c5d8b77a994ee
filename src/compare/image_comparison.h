#pragma once

#include "compare/compare_mode.h"
#include "compare/difference_report.h"
#include "image/firmware_image.h"

namespace duomira::compare {

// Compares two images byte by byte over the addresses both cover, from the larger lowest
// to the smaller highest address: the differences the report lists. Two BIN images differ
// wherever their bytes do; two images of defined bytes (HEX) where both define differing
// bytes, and at every address only one defines ("空" in the other's column). When a HEX
// image meets a BIN image the mode decides how the addresses the HEX image leaves
// undefined take part. Outside the common range every address that one image defines
// differs as defined by it alone, whatever the mode; an image without any byte shares no
// address. The report keeps what `detail` asks for and reads its lines' bytes from the
// images, which must outlive it. Throws PlatformError "Stream read error" when an image
// maps a file that another program cut short meanwhile.
DifferenceReport CompareImages(const image::FirmwareImage& image1, const image::FirmwareImage& image2, CompareMode mode,
                               ReportDetail detail = ReportDetail::kLines);
// A report of an image that ends with the call would read freed bytes.
DifferenceReport CompareImages(image::FirmwareImage&&, const image::FirmwareImage&, CompareMode,
                               ReportDetail = ReportDetail::kLines) = delete;
DifferenceReport CompareImages(const image::FirmwareImage&, image::FirmwareImage&&, CompareMode,
                               ReportDetail = ReportDetail::kLines) = delete;
DifferenceReport CompareImages(image::FirmwareImage&&, image::FirmwareImage&&, CompareMode,
                               ReportDetail = ReportDetail::kLines) = delete;

}  // namespace duomira::compare
