/*
 * Holds the window's own texts as constant pairs, a Chinese and an English wording each, and
 * Shown, which turns a pair into a QString in the program's chosen language. The constants are
 * grouped by where they appear: file block rows, compare commands, views, questions and messages,
 * notes about changed files and the window's foot. Markers such as %1 are placeholders the caller
 * fills in.
 */
#pragma once

#include <QString>

#include "texts/core_texts.h"
#include "texts/text.h"

// The window's own texts, in Chinese and English; the captions of its buttons and of the
// compare modes come from the interface text table instead (one table per language).
namespace duomira::app::texts_of_window {

using texts::Text;

// A file block: its rows, from top to bottom.
inline constexpr Text kFileName{"文件名：", "File name:"};
inline constexpr Text kOpenTip{"选择文件", "Choose the file"};
inline constexpr Text kFormat{"文件格式：", "Format:"};
inline constexpr Text kByExtension{"默认", "Auto"};
// Auto chooses the reader by the file's extension first; the content decides only when the
// extension is unknown, and then only for these four formats.
inline constexpr Text kFormatTip{"默认：按扩展名，未知扩展名的ELF、UF2、DfuSe和TI-TXT文件按内容",
                                 "Auto: by the extension; an ELF, UF2, DfuSe or TI-TXT file by its content"};
inline constexpr Text kFill{"填充值：", "Fill:"};
// The fill covers only the addresses that the three named formats leave undefined, and it is one
// byte, 00 to FF.
inline constexpr Text kFillTip{"HEX、S-Record和ELF文件未定义的地址所填的字节，00-FF",
                               "The byte, 00 to FF, at the addresses a HEX, S-Record or ELF file leaves undefined"};
inline constexpr Text kBase{"起始地址：", "Base:"};
// One base serves both reading and writing a BIN: with base 8000000 the first byte of a read BIN
// lands at 0x8000000, and a saved BIN starts there unless From lowest is checked.
inline constexpr Text kBaseTip{"BIN文件第一个字节所在的地址（十六进制），另存为BIN时也从这里开始",
                               "Where a BIN file's first byte sits (hexadecimal); a saved BIN starts here as well"};
inline constexpr Text kFromLowest{"从最低地址", "From lowest"};
inline constexpr Text kFromLowestTip{"另存为BIN时从镜像的最低地址开始", "Save as BIN starts at the image's lowest address"};
inline constexpr Text kOffset{"偏移：", "Offset:"};
// The offset is signed, so it can move an image down as well as up: with -0x80000 a byte at
// 0x08080000 ends at 0x08000000.
inline constexpr Text kOffsetTip{"镜像的每个字节移动的距离（十六进制，可带负号），如 -0x80000 把第二组存储区的程序移到第一组",
                                 "How far every byte of the image moves (hexadecimal, signed), e.g. -0x80000 moves a "
                                 "bank-2 build onto bank 1"};
inline constexpr Text kCrop{"裁剪：", "Crop:"};
// Crop works on the file's own addresses, before the offset; 8000000+100 keeps the 0x100 bytes
// from 0x8000000, and commas join several ranges.
inline constexpr Text kCropTip{"只保留这些地址（偏移之前）：A..B 或 A+长度，十六进制，多个用逗号分隔",
                               "Keep only these addresses (before the offset): A..B or A+LENGTH, hexadecimal, several "
                               "separated by commas"};
inline constexpr Text kSymbols{"符号文件：", "Symbols:"};
// The field can stay empty for an ELF file, which carries its own symbols; for the other formats
// it names the ELF of the same build.
inline constexpr Text kSymbolsTip{"此文件所属构建的ELF文件，其符号为差异命名；ELF文件自带符号，可不填",
                                  "The ELF file of this file's build, whose symbols name the differences; an ELF file "
                                  "brings its own"};
inline constexpr Text kOpenSymbolsTip{"选择ELF文件", "Choose the ELF file"};

// The compare commands.
inline constexpr Text kCompareTip{"对比两个文件（在文件块的文本框中按 Enter 也可）",
                                  "Compare the two files (Enter in a text box of a file block does as well)"};
inline constexpr Text kHelpTip{"在差异列表中显示帮助", "Show the help in the list of differences"};
inline constexpr Text kCompareOnChange{"文件更改时重新对比", "Compare again when a file changes"};
inline constexpr Text kCompareOnChangeTip{"构建改写了所对比的文件时，重新读取并对比，停留在同一地址",
                                          "When a build rewrites a compared file, read it again and compare, staying at "
                                          "the same address"};
inline constexpr Text kLenientHex{"宽松读取HEX", "Read HEX leniently"};
inline constexpr Text kLenientHexTip{"也接受小写十六进制数字、空行和行尾空白，并提示各有多少行",
                                     "Also accept lower-case hexadecimal digits, blank lines and blanks at the end of a "
                                     "line, with a note that counts them"};

inline constexpr Text kIgnore{"忽略：", "Ignore:"};
// The list mixes hexadecimal address ranges with names, sym: for a symbol and sec: for a section,
// e.g. 0..FF,sym:main.
inline constexpr Text kIgnoreTip{"不算作差异的地址：A..B、A+长度（十六进制）、sym:符号名、sec:段名，多个用逗号分隔",
                                 "Addresses that are no differences: A..B, A+LENGTH (hexadecimal), sym:NAME, sec:NAME, "
                                 "several separated by commas"};

// The views.
inline constexpr Text kListTab{"差异列表", "Differences"};
inline constexpr Text kSideBySideTab{"并排视图", "Side by side"};
inline constexpr Text kSymbolsTab{"符号", "Symbols"};
inline constexpr Text kPrevious{"上一个差异", "Previous"};
inline constexpr Text kPreviousTip{"上一个差异 (Shift+F3)", "Previous difference (Shift+F3)"};
inline constexpr Text kNext{"下一个差异", "Next"};
inline constexpr Text kNextTip{"下一个差异 (F3)", "Next difference (F3)"};
inline constexpr Text kGoTo{"转到地址...", "Go to..."};
inline constexpr Text kGoToTip{"转到地址 (Ctrl+G)", "Go to an address (Ctrl+G)"};
inline constexpr Text kAsciiTip{"显示每个文件的ASCII列", "Show each file's bytes as ASCII"};
// %1 the current difference ("-" before any), %2 how many there are.
inline constexpr Text kPosition{"差异 %1 / %2", "Difference %1 / %2"};
// The same with %3, the place of the marked address in the builds: "main+0x1C".
inline constexpr Text kPositionAt{"差异 %1 / %2 · %3", "Difference %1 / %2 · %3"};
// A byte cell's tip: %1 its address, %2 the place it names.
inline constexpr Text kByteTip{"%1：%2", "%1: %2"};
inline constexpr Text kIgnoredTip{"已忽略", "ignored"};
inline constexpr Text kAddressHead{"地址", "Addr"};
inline constexpr Text kExportCsv{"导出为CSV...", "Export as CSV..."};
inline constexpr Text kExportJson{"导出为JSON...", "Export as JSON..."};

// Questions and messages.
inline constexpr Text kGoToTitle{"转到地址", "Go to address"};
inline constexpr Text kGoToPrompt{"地址（十六进制）：", "Address (hexadecimal):"};
// The range it states is that of a 32-bit address, 0 to FFFFFFFF.
inline constexpr Text kBadAddress{"地址错误,地址范围：0-FFFFFFFF", "Bad address, it must be 0 to FFFFFFFF"};
// The same caption that UiService::ShowMessage gives its boxes.
inline constexpr Text kMessageCaption{"提示", "Note"};

// Notes under the views about the compared files: %1 the block's name, %2 the file.
inline constexpr Text kFileChanged{"%1已更改：%2", "%1 has changed: %2"};
// Unlike its neighbours this note takes only %1, the block's name, and no file.
inline constexpr Text kComparedAgain{"%1已更改，已重新对比。", "%1 has changed and was compared again."};
inline constexpr Text kFileGone{"%1已不存在：%2", "%1 is gone: %2"};
inline constexpr Text kCompareAgain{"重新对比", "Compare again"};
inline constexpr Text kDismissTip{"关闭此提示", "Close this note"};

// The foot of the window.
inline constexpr Text kCancel{"取消", "Cancel"};
inline constexpr Text kCancelTip{"停止正在进行的工作", "Stop the work in progress"};
inline constexpr Text kSystemLanguage{"跟随系统", "System language"};
inline constexpr Text kLanguageTip{"界面语言", "The window's language"};

}  // namespace duomira::app::texts_of_window

namespace duomira::app {

// A text in the language chosen for the program.
inline QString Shown(const texts::Text& text) {
  // Converting the Text to a string_view picks the wording of the chosen language.
  const std::string_view chosen = text;
  // The size is passed because a string_view need not end in a zero byte; the cast fits its
  // unsigned length to Qt's signed qsizetype.
  return QString::fromUtf8(chosen.data(), static_cast<qsizetype>(chosen.size()));
}

}  // namespace duomira::app
