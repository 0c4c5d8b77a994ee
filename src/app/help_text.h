#pragma once

#include <string>
#include <vector>

#include "texts/language.h"

namespace duomira::app {

// The lines the Help command puts into the pane. In Chinese the nine of the first version
// (577 bytes in GBK, joined by LF), then what later versions add; in English the same.
inline const std::vector<std::string> kChineseHelpLines = {
    "帮助:",
    "",
    "1.HEX文件是有格式的，通常情况下不能通过文件比较工具直接对比两个HEX文件是否一样，需要先转为BIN再对比。",
    "",
    "2.HEX是按行记录代码的文本文件，它可以只记录程序空间中用到的代码部分，而不用记录未用到的空间，所以HEX转换到BIN或烧录到MCU时，"
    "未用到的空间需要填入默认值(我们叫填充值)，一般默认00或FF",
    "",
    "3.有些烧录器不支持某些编译器生成的HEX文件，此时可以通过本软件转换一下，先指定原来的文件，再使用\"另存为HEX文件\"即可",
    "",
    "\u3000\u3000本软件是一个HEX和BIN文件对比、格式转换的工具，支持大空间分页储存方式的HEX文件，是电子工程师、加密解密行业人员的"
    "得力助手，"
    "如使用过程中有什么意见和建议，请与作者联系！",
    "",
    "本版本新增：",
    "·格式：除HEX和BIN外，还可读取S-Record（.s19/.s28/.s37/.srec/.mot）、ELF（.elf/.axf/.out）、UF2（.uf2）、DfuSe（.dfu）、"
    "TI-TXT和Verilog存储器文件（.vmem/.mem），可另存为S-Record；\"默认\"按扩展名选择格式，未知扩展名的ELF、UF2、DfuSe和以@开头的"
    "TI-TXT文件按内容识别。",
    "·起始地址：BIN文件的第一个字节所在的地址，例如从芯片读回的08000000；勾选\"从最低地址\"则另存为BIN时从镜像的最低地址开始。",
    "·并排视图：两个文件按地址对齐并排显示，差异高亮，未定义的区域折叠为一行；在差异列表中双击一行即跳到该地址。",
    "·快捷键：F3 下一个差异，Shift+F3 上一个差异，Ctrl+G 转到地址，在文件名或填充值框中按Enter开始对比。",
    "·窗口较窄时，并排视图把两个文件的字节上下交替排列；较宽时左右并排，并显示ASCII。",
    "·文件更改时重新对比：勾选后，构建改写了所对比的文件时，窗口重新读取并对比，停留在同一地址；不勾选时，视图下方提示可重新对比"
    "。",
    "·宽松读取HEX：勾选后，HEX文件中的小写十六进制数字、空行和行尾空白也被接受，视图下方提示各有多少行。",
    "·语言：在窗口底部选择中文或English，默认跟随系统。",
};

inline const std::vector<std::string> kEnglishHelpLines = {
    "Help:",
    "",
    "1. A HEX file has a format of its own: a file comparison tool usually cannot tell whether two HEX files are the same. "
    "Convert them to BIN first, then compare.",
    "",
    "2. A HEX file is a text that records the code line by line. It may record only the parts of the program space that are "
    "used and leave out the unused space, so when a HEX file is converted to BIN or programmed into an MCU, the unused space "
    "has to be filled with a default value (we call it the fill value), usually 00 or FF.",
    "",
    "3. Some programmers do not accept the HEX files of some compilers. Convert such a file with this program: name the "
    "original file, then use \"Save as HEX\".",
    "",
    "This program compares HEX and BIN files and converts between the two forms. It reads HEX files that page a large address "
    "space. It is a handy tool for electronics engineers and for people who work on encryption and decryption. If you have "
    "comments or suggestions, please tell the author.",
    "",
    "New in this version:",
    "· Formats: besides HEX and BIN, S-Record (.s19/.s28/.s37/.srec/.mot), ELF (.elf/.axf/.out), UF2 (.uf2), DfuSe (.dfu), "
    "TI-TXT and Verilog memory files (.vmem/.mem) are read, and S-Record is written; \"Auto\" chooses the format by the "
    "extension, and an ELF, UF2, DfuSe or TI-TXT file (one that starts with @) with an unknown extension by its content.",
    "· Base: the address of a BIN file's first byte, such as 08000000 for a dump read back from a chip; with \"From lowest\" "
    "ticked, Save as BIN starts at the image's lowest address.",
    "· Side-by-side view: the two files aligned by address, differences highlighted, stretches neither file defines folded "
    "into one row; a double click on a line of the list shows its address there.",
    "· Keys: F3 next difference, Shift+F3 previous difference, Ctrl+G go to an address, Enter in a file name or fill box "
    "compares.",
    "· In a narrow window the side-by-side view shows the two files' bytes in alternate lines, one above the other; in a wide "
    "one side by side, with ASCII.",
    "· Compare again when a file changes: when a build rewrites a compared file, the window reads it again and compares, "
    "staying at the same address; unticked, a note under the views offers to compare again.",
    "· Read HEX leniently: ticked, lower-case hexadecimal digits, blank lines and blanks at the end of a line are accepted in "
    "a HEX file, and a note under the views counts the lines of each.",
    "· Language: Chinese or English, chosen at the foot of the window; by default the system's.",
};

inline const std::vector<std::string>& HelpLines(texts::Language language) {
  return language == texts::Language::kEnglish ? kEnglishHelpLines : kChineseHelpLines;
}

}  // namespace duomira::app
