#pragma once

#include <string>

#include "texts/language.h"

namespace duomira::app {

// The language the window speaks for its stored choice: "zh" or "en" as chosen; anything
// else (empty: no choice) the system's, Chinese for a Chinese locale and English for any
// other.
texts::Language WindowLanguage(const std::string& stored);

// Makes the program speak the language: its own texts and Qt's (the buttons of message
// boxes and dialogs, the pane's menu).
void UseLanguage(texts::Language language);

}  // namespace duomira::app
