#pragma once

#include "compare/compare_mode.h"
#include "compare/difference_report.h"
#include "image/firmware_image.h"

namespace duomira::compare {

// Compares two images byte by byte over the addresses both cover, from the larger lowest
// to the smaller highest address. Two BIN images differ wherever their bytes do; two
// images of defined bytes (HEX) where both define differing bytes, and at every address
// only one defines ("空" in the other's column). When a HEX image meets a BIN image the
// mode decides how the addresses the HEX image leaves undefined take part. An image
// without any byte shares no address. Throws PlatformError "Stream read error" when an
// image maps a file that another program cut short meanwhile.
DifferenceReport CompareImages(const image::FirmwareImage& image1, const image::FirmwareImage& image2, CompareMode mode);

// The range the report shows for an image: its lowest and highest address, or for an image
// without bytes a range that ends below its start (BIN: base to base - 1; HEX: FFFFFFFF to 0).
image::AddressRange ShownRange(const image::FirmwareImage& image);

}  // namespace duomira::compare
