#include "package/lzhuf_tree.h"

#include <algorithm>

namespace duomira::package {
namespace {

bool IsLeaf(int child) { return child >= NodeCount; }

}  // namespace

void InitTree(LzhufTree& tree) {
  for (int s = 0; s < SymbolCount; ++s) {
    tree.Freq[s] = 1;
    tree.Child[s] = static_cast<std::int16_t>(s + NodeCount);
    tree.Parent[s + NodeCount] = static_cast<std::int16_t>(s);
  }
  for (int i = 0, j = SymbolCount; j < NodeCount; i += 2, ++j) {
    tree.Freq[j] = static_cast<std::uint16_t>(tree.Freq[i] + tree.Freq[i + 1]);
    tree.Child[j] = static_cast<std::int16_t>(i);
    tree.Parent[i] = tree.Parent[i + 1] = static_cast<std::int16_t>(j);
  }
  tree.Freq[NodeCount] = 0xFFFF;
  tree.Parent[RootNode] = 0;
}

void RebuildTree(LzhufTree& tree) {
  int j = 0;
  for (int i = 0; i < NodeCount; ++i) {
    if (IsLeaf(tree.Child[i])) {
      tree.Freq[j] = static_cast<std::uint16_t>((tree.Freq[i] + 1) / 2);
      tree.Child[j] = tree.Child[i];
      ++j;
    }
  }
  for (int i = 0, j = SymbolCount; j < NodeCount; i += 2, ++j) {
    const auto f = static_cast<std::uint16_t>(tree.Freq[i] + tree.Freq[i + 1]);
    // The new node goes after every node of the same count.
    int k = j - 1;
    while (f < tree.Freq[k]) --k;
    ++k;
    std::copy_backward(tree.Freq.begin() + k, tree.Freq.begin() + j, tree.Freq.begin() + j + 1);
    std::copy_backward(tree.Child.begin() + k, tree.Child.begin() + j, tree.Child.begin() + j + 1);
    tree.Freq[k] = f;
    tree.Child[k] = static_cast<std::int16_t>(i);
  }
  for (int i = 0; i < NodeCount; ++i) {
    const int k = tree.Child[i];
    tree.Parent[k] = static_cast<std::int16_t>(i);
    if (!IsLeaf(k)) tree.Parent[k + 1] = static_cast<std::int16_t>(i);
  }
}

void UpdateTree(LzhufTree& tree, int symbol) {
  if (tree.Freq[RootNode] == FreqLimit) RebuildTree(tree);
  int c = tree.Parent[symbol + NodeCount];
  do {
    const std::uint16_t k = ++tree.Freq[c];
    if (k > tree.Freq[c + 1]) {
      // Swap with the last node still counted below k, so that counts stay in order.
      int l = c + 1;
      while (k > tree.Freq[l + 1]) ++l;
      tree.Freq[c] = tree.Freq[l];
      tree.Freq[l] = k;

      const int i = tree.Child[c];
      tree.Parent[i] = static_cast<std::int16_t>(l);
      if (!IsLeaf(i)) tree.Parent[i + 1] = static_cast<std::int16_t>(l);

      const int j = tree.Child[l];
      tree.Child[l] = static_cast<std::int16_t>(i);
      tree.Parent[j] = static_cast<std::int16_t>(c);
      if (!IsLeaf(j)) tree.Parent[j + 1] = static_cast<std::int16_t>(c);
      tree.Child[c] = static_cast<std::int16_t>(j);

      c = l;
    }
    c = tree.Parent[c];
  } while (c != 0);
}

}  // namespace duomira::package
