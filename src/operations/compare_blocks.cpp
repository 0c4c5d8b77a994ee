/*
 * Runs the compare command end to end: block 2 starts loading in the background while block 1
 * loads here, then each build's symbols are found, the ignore texts become addresses looked up in
 * both symbol tables, and the two images go to CompareImages. Every step that fails ends the
 * command with nullopt, its message already sent to sink. When BinFilePair opens, both loaders and
 * the report's byte reader come from it; otherwise the plain loader and ReadBothImages are used.
 */
#include "operations/compare_blocks.h"

#include "compare/image_comparison.h"
#include "operations/background_load.h"
#include "operations/bin_file_pair.h"
#include "operations/build_symbols.h"

namespace duomira::operations {

std::optional<compare::Comparison> CompareFileBlocks(const InputBlock& block1, const InputBlock& block2,
                                                     compare::CompareMode mode, platform::MessageSink& sink,
                                                     const CompareRequest& request) {
  // Two large BIN files are read side by side as they are compared.
  const std::optional<BinFilePair> binFiles = BinFilePair::Open(block1, block2);
  // Block 2's load is started before block 1's so the two run at once; the pair's loader is asked
  // with false for block 2 and true for block 1.
  BackgroundLoad load2(block2, binFiles ? binFiles->Loader(false) : image::LoadImageFile);
  std::optional<image::LoadedImage> image1 = LoadInputBlock(block1, sink, binFiles ? binFiles->Loader(true) : image::LoadImageFile);
  if (!image1) return std::nullopt;
  // Block 2 is waited for only after block 1 loaded, so its failure message reaches sink only
  // then.
  std::optional<image::LoadedImage> image2 = load2.Finish(sink);
  if (!image2) return std::nullopt;
  // Block 1's symbols come first, so when both builds' symbols fail only block 1's message is
  // shown.
  BuildSymbolsLoad symbols1 = LoadBuildSymbols(block1.file, *image1, request.symbolFile1, sink);
  if (symbols1.failed) return std::nullopt;
  BuildSymbolsLoad symbols2 = LoadBuildSymbols(block2.file, *image2, request.symbolFile2, sink);
  if (symbols2.failed) return std::nullopt;
  // A build without a table is passed as nullptr, so a sym: or sec: text can be found only in the
  // build that has symbols.
  const std::optional<image::AddressSet> ignored = IgnoredAddresses(request.ignore, symbols1.table ? &*symbols1.table : nullptr,
                                                                    symbols2.table ? &*symbols2.table : nullptr, sink);
  if (!ignored) return std::nullopt;
  compare::DifferenceReport report = compare::CompareImages(*image1, *image2, mode, request.detail, *ignored,
                             {.readBoth = binFiles ? binFiles->Reader(*image1, *image2) : compare::ReadBothImages()});
  // The warnings are taken out before the images move, since the Comparison holds them in fields
  // of their own.
  std::vector<image::FileWarning> warnings1 = std::move(image1->warnings);
  std::vector<image::FileWarning> warnings2 = std::move(image2->warnings);
  // The report reads its bytes from the images' runs and storage, which stay where they are
  // when the images move.
  return compare::Comparison{block1.file,
                             block2.file,
                             mode,
                             std::move(*image1),
                             std::move(*image2),
                             std::move(report),
                             std::move(warnings1),
                             std::move(warnings2),
                             std::move(symbols1.table),
                             std::move(symbols2.table)};
}

}  // namespace duomira::operations
