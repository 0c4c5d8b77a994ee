#pragma once

namespace duomira::app {

// What the program sets up before its window: the title "Duomira", its menu entry and
// icon, the window's font "宋体" mapped to a font with the Chinese glyphs, and a style that
// honours the colours of the buttons. The window chooses its language (window_language.h).
void SetUpApplication();

}  // namespace duomira::app
