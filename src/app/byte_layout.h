#pragma once

namespace duomira::app {

// How the side-by-side view lays out a row of 16 addresses, in columns of a fixed-pitch
// font: the address, then each file's bytes in hexadecimal and, with ASCII, as characters.
// Side by side, a line holds the row's bytes of file 1 and, beside them, of file 2; stacked,
// file 2's bytes take the line under file 1's. A row takes 16 / bytesPerLine such lines.
struct ByteLayout {
  bool stacked = false;
  int bytesPerLine = 16;
  bool ascii = true;
  int addressDigits = 8;

  // Lines of one row of 16 addresses.
  int LinesPerRow() const { return (16 / bytesPerLine) * (stacked ? 2 : 1); }
  // Where a file's (0 or 1) hexadecimal bytes and its ASCII (with its bars) start.
  int HexColumn(int file) const;
  int AsciiColumn(int file) const;
  // Where the k-th byte of a line starts in a file's hexadecimal bytes: "00 11 .. 77  88 ..".
  int ByteColumn(int k) const { return 3 * k + (bytesPerLine == 16 && k >= 8 ? 1 : 0); }
  int HexWidth() const { return ByteColumn(bytesPerLine - 1) + 2; }
  int AsciiWidth() const { return ascii ? bytesPerLine + 2 : 0; }
  // Columns of a whole line.
  int Width() const;
  bool operator==(const ByteLayout&) const = default;
};

// The layout that shows the most in `columns`: side by side before stacked, more bytes a
// line before fewer, ASCII (where wanted) before none. Where none fits, the narrowest.
ByteLayout ChooseByteLayout(int columns, int addressDigits, bool asciiWanted);

}  // namespace duomira::app
