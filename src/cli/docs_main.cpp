// Writes what is made from duomira-cli's command table at build time:
//   duomira-cli-docs man TEMPLATE OUT     the manual page
//   duomira-cli-docs bash TEMPLATE OUT    the bash completion
//   duomira-cli-docs zsh OUT              the zsh completion
//   duomira-cli-docs table                the table as the completion test reads it
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "cli/completion_script.h"
#include "cli/man_page.h"

namespace {

std::string ReadText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read ") + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const char* path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  try {
    if (what == "man" && argc == 4) {
      WriteText(argv[3], duomira::cli::ManPage(ReadText(argv[2])));
    } else if (what == "bash" && argc == 4) {
      WriteText(argv[3], duomira::cli::BashCompletion(ReadText(argv[2])));
    } else if (what == "zsh" && argc == 3) {
      WriteText(argv[2], duomira::cli::ZshCompletion());
    } else if (what == "table" && argc == 2) {
      std::cout << duomira::cli::CompletionTable();
    } else {
      std::cerr << "usage: duomira-cli-docs man|bash TEMPLATE OUT | zsh OUT | table\n";
      return 2;
    }
  } catch (const std::exception& error) {
    std::cerr << "duomira-cli-docs: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
