/*
 * Command-line entry for the packer: it returns 2 when fewer than two paths are given, and 1 with
 * the message when packing throws.
 */
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "packer/interface_text_packer.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: duomira-packer EXECUTABLE TEXT_TABLE...\n";
    return 2;
  }
  try {
    duomira::packer::PackInterfaceTexts(argv[1], std::vector<std::string>(argv + 2, argv + argc));
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "duomira-packer: " << error.what() << '\n';
    return 1;
  }
}
