#pragma once

#include <vector>

#include "cli/command.h"
#include "image/firmware_image.h"

namespace duomira::cli {

// The options that write fields into the image a command writes: checksums inserted, stamps
// of numbers, texts and the image's length, and the rules for writing over defined bytes. A
// command that writes an image takes them all: its table entry adds ImageEditOptions(), its
// run calls EditImageByOptions before it writes.
std::vector<Option> ImageEditOptions();

// Whether the command line inserts a checksum, for the options whose meaning that changes
// (the fill of a HEX input counts in it).
bool InsertsChecksums(const Arguments& arguments);

// Makes the edits the options ask for on the image, in the order of the command line, and
// tells each field written on outputs.err unless quiet. Returns false, with the reason on
// outputs.err, when an option's value is not one it takes or an edit cannot be made; the
// image is then lost, and the command ends.
bool EditImageByOptions(const Command& self, const Arguments& arguments, image::FirmwareImage& image, Outputs& outputs);

}  // namespace duomira::cli
