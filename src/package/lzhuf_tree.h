#pragma once

#include <array>
#include <cstdint>

#include "package/lzhuf_format.h"

namespace duomira::package {

// The adaptive Huffman tree over literal bytes and match lengths. Encoder and decoder
// count every symbol in their own copy, so both derive the same code for the next one.
// Nodes are kept in order of count; a leaf's code is its path from RootNode, 0 for the
// first child and 1 for the second.
struct LzhufTree {
  // Counts of nodes 0..RootNode, never decreasing by index; the last entry is a sentinel
  // that stops upward searches.
  std::array<std::uint16_t, NodeCount + 1> Freq;
  // The first child of an internal node (always even; the second child follows it), or
  // NodeCount + symbol for a leaf.
  std::array<std::int16_t, NodeCount> Child;
  // The parent of each node (0 only for RootNode), then from NodeCount on the leaf that
  // carries each symbol.
  std::array<std::int16_t, NodeCount + SymbolCount> Parent;
};

// Every symbol counted once, leaves joined pairwise in order.
void InitTree(LzhufTree& tree);

// Halves every leaf's count, rounding up so that no count reaches 0, and rebuilds the
// internal nodes; leaves keep their relative order.
void RebuildTree(LzhufTree& tree);

// Counts one more occurrence of the symbol, halving first when the root has reached
// FreqLimit, and moves nodes so that counts stay in order.
void UpdateTree(LzhufTree& tree, int symbol);

}  // namespace duomira::package
