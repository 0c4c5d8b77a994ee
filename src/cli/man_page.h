#pragma once

#include <string>
#include <string_view>

namespace duomira::cli {

// The manual page duomira-cli(1): the template's roff with its placeholders filled from
// the command table: @VERSION@, @SYNOPSIS@ (a synopsis per command), @COMMANDS@ (what each
// does), @OPTIONS@ (every option of each command, the common ones apart) and @NUMBERS@
// (how numbers and names are typed).
std::string ManPage(std::string_view pageTemplate);

// Text as roff shows it literally on a line of its own: "-" as \-, "\" as \e, a leading
// "." or "'" kept from being read as a request.
std::string RoffText(std::string_view text);

}  // namespace duomira::cli
