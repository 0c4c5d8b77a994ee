#include "app/byte_layout.h"

#include <initializer_list>

namespace duomira::app {
namespace {

// Blanks after the address, and between the blocks of two files side by side.
constexpr int kAfterAddress = 2;
constexpr int kBetweenFiles = 3;

}  // namespace

int ByteLayout::HexColumn(int file) const {
  const int first = addressDigits + kAfterAddress;
  if (stacked || file == 0) return first;
  return first + HexWidth() + (ascii ? 1 + AsciiWidth() : 0) + kBetweenFiles;
}

int ByteLayout::AsciiColumn(int file) const { return HexColumn(file) + HexWidth() + 1; }

int ByteLayout::Width() const {
  const int last = stacked ? 0 : 1;
  return ascii ? AsciiColumn(last) + AsciiWidth() : HexColumn(last) + HexWidth();
}

ByteLayout ChooseByteLayout(int columns, int addressDigits, bool asciiWanted) {
  ByteLayout chosen;
  for (const bool stacked : {false, true}) {
    for (const int bytes : {16, 8, 4}) {
      // Side by side only with the whole row in a line: a file's bytes beside the other's.
      if (!stacked && bytes != 16) continue;
      for (const bool ascii : {true, false}) {
        if (ascii && !asciiWanted) continue;
        chosen = ByteLayout{stacked, bytes, ascii, addressDigits};
        if (chosen.Width() <= columns) return chosen;
      }
    }
  }
  return chosen;
}

}  // namespace duomira::app
