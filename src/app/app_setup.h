#pragma once

class QApplication;

namespace duomira::app {

// What the program sets up before its window: the title "Duomira", its menu entry and
// icon, Qt's own texts in Chinese, the window's font "宋体" mapped to a font with the Chinese glyphs, and a style
// that honours the colours of the buttons.
void SetUpApplication(QApplication& application);

}  // namespace duomira::app
