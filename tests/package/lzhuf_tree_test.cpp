#include "package/lzhuf_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace duomira::package {
namespace {

// What encoder and decoder both rely on: a tree whose counts are in order and add up,
// whose links agree both ways, and whose leaves carry every symbol once.
void ExpectWellFormed(const LzhufTree& tree) {
  ASSERT_EQ(tree.Freq[NodeCount], 0xFFFF);
  ASSERT_EQ(tree.Parent[RootNode], 0);
  ASSERT_LE(tree.Freq[RootNode], FreqLimit);
  std::vector<int> leavesOf(SymbolCount, 0);
  for (int i = 0; i < NodeCount; ++i) {
    if (i < RootNode) {
      ASSERT_LE(tree.Freq[i], tree.Freq[i + 1]) << i;
      ASSERT_NE(tree.Parent[i], 0) << i;
    }
    const int child = tree.Child[i];
    if (child >= NodeCount) {
      ASSERT_LT(child - NodeCount, SymbolCount) << i;
      ++leavesOf[child - NodeCount];
      ASSERT_EQ(tree.Parent[child], i) << i;
      ASSERT_GE(tree.Freq[i], 1) << i;
    } else {
      ASSERT_EQ(child % 2, 0) << i;
      ASSERT_LT(child + 1, i) << i;
      ASSERT_EQ(tree.Parent[child], i) << i;
      ASSERT_EQ(tree.Parent[child + 1], i) << i;
      ASSERT_EQ(tree.Freq[i], tree.Freq[child] + tree.Freq[child + 1]) << i;
    }
  }
  EXPECT_EQ(leavesOf, std::vector<int>(SymbolCount, 1));
}

// Mostly small symbols, as literal text and short matches give.
int SkewedSymbol(std::mt19937& random) {
  return std::min(static_cast<int>(std::exponential_distribution<>(0.05)(random)), SymbolCount - 1);
}

TEST(LzhufTreeTest, StaysWellFormedThroughRepeatedHalving) {
  LzhufTree tree;
  InitTree(tree);
  ExpectWellFormed(tree);
  std::mt19937 random(5);
  int halvings = 0;
  for (int n = 0; n < 150000; ++n) {
    const std::uint16_t rootBefore = tree.Freq[RootNode];
    UpdateTree(tree, SkewedSymbol(random));
    const bool halved = tree.Freq[RootNode] < rootBefore;
    if (halved) ++halvings;
    // A broken link or count stays broken, so a look now and then finds it.
    if (halved || n % 50 == 0) {
      ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(tree)) << "after symbol " << n;
    }
  }
  EXPECT_GE(halvings, 4);
}

TEST(LzhufTreeTest, HalvesWhenTheRootReachesTheLimit) {
  LzhufTree tree;
  InitTree(tree);
  // 314 initial counts plus 32,454 symbols make 0x8000; the next symbol halves first.
  for (int n = 0; n < 32454; ++n) UpdateTree(tree, 'a');
  EXPECT_EQ(tree.Freq[RootNode], 0x8000);
  UpdateTree(tree, 'a');
  // 'a' had 32,455 and keeps (32,455 + 1) / 2; the other 313 keep (1 + 1) / 2; then 'a'
  // is counted.
  EXPECT_EQ(tree.Freq[RootNode], 16228 + 313 + 1);
  ExpectWellFormed(tree);
}

TEST(LzhufTreeTest, RebuildingKeepsLeafOrderAndPlacesNewNodesAfterEqualCounts) {
  LzhufTree tree;
  InitTree(tree);
  std::mt19937 random(9);
  for (int n = 0; n < 20000; ++n) UpdateTree(tree, SkewedSymbol(random));

  std::vector<std::pair<int, int>> leaves;  // symbol, halved count, in node order
  for (int i = 0; i < NodeCount; ++i) {
    if (tree.Child[i] >= NodeCount) leaves.emplace_back(tree.Child[i] - NodeCount, (tree.Freq[i] + 1) / 2);
  }
  RebuildTree(tree);
  ExpectWellFormed(tree);

  std::vector<std::pair<int, int>> rebuilt;
  for (int i = 0; i < NodeCount; ++i) {
    if (tree.Child[i] >= NodeCount) rebuilt.emplace_back(tree.Child[i] - NodeCount, tree.Freq[i]);
    // A node joined from two others goes after every node of its count, so no leaf
    // follows it at an equal count.
    if (i < RootNode && tree.Freq[i] == tree.Freq[i + 1]) {
      EXPECT_FALSE(tree.Child[i] < NodeCount && tree.Child[i + 1] >= NodeCount) << i;
    }
  }
  EXPECT_EQ(rebuilt, leaves);
}

}  // namespace
}  // namespace duomira::package
