#pragma once

#include <cstdint>

#include "compare/compare_mode.h"
#include "compare/difference_report.h"
#include "image/firmware_image.h"

namespace duomira::compare {

// Compares two loaded images byte by byte over the addresses both cover, from the larger
// MinAddr to the smaller MaxAddr (read as signed numbers). Two BIN images differ wherever
// their bytes do; two HEX images where both define differing bytes, and at every address
// only one defines ("空" in the other's column). When a HEX image meets a BIN image the
// mode decides: cmUsedOnly compares the addresses the HEX file defines, cmWholeSpace also
// lists every other one with "空" for the HEX file, cmFilledSpace compares all of them,
// the HEX image's fill included. An image without any byte shares no address. Throws
// PlatformError "Stream read error" when an image maps a file that another program cut
// short meanwhile.
DifferenceReport CompareImages(const image::TFirmwareImage& image1, const image::TFirmwareImage& image2,
                               std::int32_t mode);

}  // namespace duomira::compare
