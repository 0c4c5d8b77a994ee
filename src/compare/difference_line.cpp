/*
 * Works out, per difference kind, the fixed tail that follows a line's address and where each
 * byte's two digits go in it. Put then copies the address digits and this tail as whole words.
 */
#include "compare/difference_line.h"

#include <string>
#include <string_view>

namespace duomira::compare {

DifferenceLineLayout::DifferenceLineLayout(int width)
    : width_(width), dropBits_(static_cast<unsigned>(8 * (8 - width))), tails_() {
  const std::string_view empty = kEmptyColumn;
  for (const DifferenceKind kind : kKinds) {
    // Where a column reads "空", its byte's digits go behind the line feed.
    const bool empty1 = kind == DifferenceKind::kFile1Empty;
    const bool empty2 = kind == DifferenceKind::kFile2Empty;
    const std::string text = ":  " + std::string(empty1 ? empty : "B1") + "   " + std::string(empty2 ? empty : "B2") + "\n";
    Tail& tail = tails_[static_cast<std::size_t>(kind)];
    text.copy(tail.text.data(), text.size());
    // The length stops before the line feed, so Put returns where the feed stands.
    tail.length = static_cast<std::uint8_t>(text.size() - 1);
    // An empty column's digits are aimed at the last two bytes of the 16-byte tail, beyond the
    // line feed.
    const std::uint8_t unused = static_cast<std::uint8_t>(tail.text.size() - 2);
    tail.byte1At = empty1 ? unused : static_cast<std::uint8_t>(text.find("B1"));
    tail.byte2At = empty2 ? unused : static_cast<std::uint8_t>(text.find("B2"));
  }
}

}  // namespace duomira::compare
