/*
 * Picks the bounds a range line prints for an image: its defined range, else a byte-free BIN
 * file's base and base - 1, else FFFFFFFF and 0.
 */
#include "compare/shown_range.h"

namespace duomira::compare {

ShownRange ShownRange::Of(const image::FirmwareImage& image) {
  ShownRange shown;
  shown.defined_ = image.range();
  if (!shown.defined_ && image.kind() == image::ImageKind::kBin) shown.emptyBinBase_ = image.base();
  return shown;
}

std::uint32_t ShownRange::PrintedFirst() const {
  if (defined_) return defined_->first;
  return emptyBinBase_ ? *emptyBinBase_ : 0xFFFFFFFF;
}

std::uint32_t ShownRange::PrintedLast() const {
  if (defined_) return defined_->last;
  // With base 0 this wraps to FFFFFFFF by unsigned arithmetic.
  return emptyBinBase_ ? *emptyBinBase_ - 1 : 0;
}

}  // namespace duomira::compare
