#pragma once

#include <string>
#include <vector>

namespace duomira::app {

// The nine lines the Help command puts into the pane (577 bytes in GBK, joined by LF).
inline const std::vector<std::string> kHelpLines = {
    "帮助:",
    "",
    "1.HEX文件有是格式的，通常情况下不能通过文件比较工具直接对比两个HEX文件是否一样，需要先转为BIN再对比。",
    "",
    "2.HEX是按行记录代码的文本文件，它可以只记录程序空间中用到的代码部分，而不用记录未用到的空间，所以HEX转换到BIN或烧录到MCU时，"
    "未用到的空间需要填入默认值(我们叫填充值)，一般默认00或FF",
    "",
    "3.有些烧录器不直持某些编译器生成的HEX文件，此时可以通过本软件转换一下，先指定原来的文件，再使用\"另存为HEX文件\"即可",
    "",
    "\u3000\u3000本软件是一个HEX和BIN文件对比、格式转换的工具，支持大空间分页储存方式的HEX文件，是电子工程师、加密解密行业人员的得力助手，"
    "如使用过程中有什么意见和建议，请与作者联系！",
};

}  // namespace duomira::app
