#pragma once

#include "texts/text.h"

// The texts of the core: the messages of a load or a save and the fixed words of the
// reports, in Chinese and English. Values come in for "%1", "%2", ... (see Fill).
namespace duomira::texts {

// The names of the two file blocks, as messages and reports call them.
inline constexpr Text kFile1Label{"文件1", "File 1"};
inline constexpr Text kFile2Label{"文件2", "File 2"};

// What a block's input did wrong: %1 the block's name.
inline constexpr Text kFileMissing{"%1不存在！", "%1 does not exist!"};
inline constexpr Text kBadFill{"%1填充值错误,填充值范围：00-FF", "%1: bad fill value, it must be 00 to FF"};
inline constexpr Text kUnreadableFile{"打开%1出错!", "Error opening %1!"};
inline constexpr Text kBadBase{"%1起始地址错误,起始地址范围：0-FFFFFFFF", "%1: bad base address, it must be 0 to FFFFFFFF"};
// %2 the base, %3 the file's size in bytes.
inline constexpr Text kBaseLeavesNoRoom{"%1起始地址错误,从%2起放不下%3字节的文件（最高地址FFFFFFFF）",
                                        "%1: bad base address, a file of %3 bytes does not fit from %2 on (the highest "
                                        "address is FFFFFFFF)"};
// %2 the base, %3 the lowest address of the image.
inline constexpr Text kBaseAboveImage{"%1起始地址错误,起始地址%2高于最低地址%3",
                                      "%1: bad base address, %2 is above the lowest address %3"};

// The report. Its columns count GBK bytes: the column heads and the empty column take the
// same room in both languages ("地址" and "Addr" four columns, "空" and "--" two).
inline constexpr Text kNoDifferences{"没有差异!", "No differences!"};
inline constexpr Text kRangesDiffer{"文件长度或地址空间不同", "The file lengths or address ranges differ"};
inline constexpr Text kEmptyColumn{"空", "--"};
inline constexpr Text kColumnHeads{"地址  文件1 文件2", "Addr  File1 File2"};
// %1 the block's name, %2 and %3 the first and the last address.
inline constexpr Text kRangeLine{"%1地址空间：%2---%3", "%1 address range: %2---%3"};
// The kinds of a difference: both files define the address, only file 1, only file 2.
inline constexpr Text kBothBytesKind{"不同", "changed"};
inline constexpr Text kOnlyFile1Kind{"仅文件1", "only file 1"};
inline constexpr Text kOnlyFile2Kind{"仅文件2", "only file 2"};
// %1 differing bytes in %2 ranges, then each kind (%3, %5, %7) with its count (%4, %6, %8).
inline constexpr Text kTotalsLine{"差异 %1 字节，%2 段：%3 %4，%5 %6，%7 %8",
                                  "Differing bytes %1, ranges %2: %3 %4, %5 %6, %7 %8"};
// %1 the lines left out.
inline constexpr Text kMoreLines{"（另有 %1 行差异未列出）", "(differing lines not listed: %1)"};
// What a comparison ignored: %1 addresses in %2 ranges, %3 of which differ.
inline constexpr Text kIgnoredLine{"已忽略 %1 字节，%2 段（其中 %3 字节不同）",
                                   "Ignored bytes %1, ranges %2 (differing among them: %3)"};
// The comparison in one line: %1 bytes in %2 ranges, %3 and %5 the blocks' names, %4 and
// %6 their checksums by the algorithm %7 ("CRC32" unless another is chosen).
inline constexpr Text kSummaryLine{"差异 %1 字节 / %2 段 · %3 %7 %4 · %5 %7 %6",
                                   "Differing bytes %1 / ranges %2 · %3 %7 %4 · %5 %7 %6"};

// The summary report's names of facts, each followed by ": " and its value.
inline constexpr Text kDifferingBytesFact{"差异字节", "Differing bytes"};
inline constexpr Text kDifferingRangesFact{"差异段", "Differing ranges"};
inline constexpr Text kIgnoredBytesFact{"已忽略字节", "Ignored bytes"};
inline constexpr Text kIgnoredRangesFact{"已忽略段", "Ignored ranges"};
inline constexpr Text kIgnoredDifferingFact{"已忽略的差异字节", "Ignored differing bytes"};
inline constexpr Text kFirstDifferenceFact{"首个差异", "First difference"};
inline constexpr Text kLastDifferenceFact{"末个差异", "Last difference"};
inline constexpr Text kSameRangesFact{"地址空间相同", "Same address ranges"};
inline constexpr Text kYes{"是", "yes"};
inline constexpr Text kNo{"否", "no"};
// The facts of one image; a block's name comes before them (kPrefixedFact).
inline constexpr Text kFileFact{"文件", "File"};
inline constexpr Text kFormatFact{"格式", "Format"};
inline constexpr Text kByteCountFact{"字节数", "Bytes"};
inline constexpr Text kRunCountFact{"段数", "Runs"};
inline constexpr Text kAddressRangeFact{"地址范围", "Address range"};
// What a container file said of its device: the UF2 family read, the DfuSe suffix's device.
inline constexpr Text kUf2FamilyFact{"UF2家族", "UF2 family"};
inline constexpr Text kDfuDeviceFact{"DFU设备", "DFU device"};
// The facts of a checksum: the bytes it covered, of them the ones the fill stood for (%1
// the count, %2 the fill byte), the stored value (%1 its address, %2 its byte order).
inline constexpr Text kFilledBytesFact{"填充字节数", "Filled bytes"};
inline constexpr Text kFilledBytesValue{"%1（填充值 %2）", "%1 (fill %2)"};
inline constexpr Text kAlgorithmFact{"算法", "Algorithm"};
inline constexpr Text kStoredFact{"存储值（%1，%2）", "Stored (%1, %2)"};
inline constexpr Text kComputedFact{"计算值", "Computed"};
inline constexpr Text kMatchFact{"一致", "Match"};
inline constexpr Text kNoAlgorithmMatches{"没有算法得出该值", "No algorithm gives the value"};
// %1 the block's name, %2 the fact.
inline constexpr Text kPrefixedFact{"%1%2", "%1 %2"};

// %1 a block's label. The detail line names the file and says why.
inline constexpr Text kSymbolFileMissing{"%1的符号文件不存在！", "The symbol file of %1 does not exist!"};
inline constexpr Text kSymbolFileUnreadable{"%1的符号文件读不出符号！", "Cannot read the symbols of %1's symbol file!"};
// %1 the range text quoted and why it names no range.
inline constexpr Text kBadIgnoredRange{"忽略范围错误：%1", "Bad range to ignore: %1"};

// After the name of a byte of initialised data's flash copy: the byte is its initial value.
inline constexpr Text kInitialValueMark{"（初值）", " (initial value)"};

// The symbols report: what became of a symbol, how many of its bytes differ (%1 of %2),
// the differences outside every symbol (%1 bytes in %2 ranges), and the totals.
inline constexpr Text kChangedState{"改变", "changed"};
inline constexpr Text kMovedState{"移动", "moved"};
inline constexpr Text kAddedState{"新增", "added"};
inline constexpr Text kRemovedState{"删除", "removed"};
inline constexpr Text kDifferingOf{"%1/%2 字节不同", "%1 of %2 bytes differ"};
inline constexpr Text kSizeChanged{"，大小改变", ", size changed"};
inline constexpr Text kNoSymbol{"无符号", "no symbol"};
inline constexpr Text kNoSection{"（无段）", "(no section)"};
inline constexpr Text kBytesInRanges{"%1 字节，%2 段", "%1 bytes in %2 ranges"};
inline constexpr Text kSymbolTotalsLine{"改变 %1，移动 %2，新增 %3，删除 %4，无符号的差异 %5 字节",
                                        "Changed %1, moved %2, added %3, removed %4, differing bytes outside symbols %5"};

// info of a build with symbols: %1 functions and %2 variables; then a line per section:
// %1 its name, %2 where it runs, %3 its size, %4 its symbols, and for initialised data
// where its initial values lie (%1).
inline constexpr Text kSymbolCounts{"符号: %1 个函数，%2 个变量", "Symbols: %1 functions, %2 variables"};
inline constexpr Text kSectionFacts{"%1  %2  %3 字节，%4 个符号", "%1  %2  %3 bytes, %4 symbols"};
inline constexpr Text kInitialValuesAt{"，初值在 %1", ", initial values at %1"};

// After the first places a range of differences touches: %1 more places.
inline constexpr Text kMorePlaces{" 等另 %1 处", " and %1 more"};

// The side-by-side view's folded row: %1 and %2 the first and the last address, %3 the
// size (kByteSize below 1 KiB).
inline constexpr Text kFoldedRow{"未定义 %1–%2（%3）", "undefined %1–%2 (%3)"};
inline constexpr Text kByteSize{"%1 字节", "%1 bytes"};

// Building an image from several inputs. %1 an input's number, from 1.
inline constexpr Text kInputLabel{"输入%1", "Input %1"};
// The file a command builds, where a message names it by its block.
inline constexpr Text kOutputLabel{"输出", "Output"};
// %1 the block's name; the detail line tells which operation failed and why.
inline constexpr Text kBadRangeOperation{"%1地址操作错误", "%1: bad address operation"};
inline constexpr Text kConflictingOverlaps{"输入重叠处的字节不同，未写入输出",
                                           "Overlapping inputs conflict; nothing was written"};
// %1 the largest gap allowed, in bytes; a detail line per larger gap.
inline constexpr Text kGapsTooLarge{"BIN文件中有超过%1字节的空隙，未写入输出",
                                    "The BIN file would fill gaps of more than %1 bytes; nothing was written"};
// The detail line tells why.
inline constexpr Text kBadRecordLayout{"无法按所选的记录格式写入输出",
                                       "The output cannot be written in the chosen record layout"};

}  // namespace duomira::texts
