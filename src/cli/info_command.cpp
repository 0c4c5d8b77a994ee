#include "cli/info_command.h"

#include "cli/cli.h"
#include "cli/inputs.h"
#include "cli/stream_message_sink.h"
#include "image/image_facts.h"
#include "operations/build_symbols.h"
#include "symbols/symbol_facts.h"

namespace duomira::cli {

int RunInfo(const Command& self, const Arguments& arguments, Outputs& outputs) {
  const image::FileBlock block = InputBlock(arguments, 0, "");
  int status = kExitFailure;
  // What the build's symbols cover: those of --symbols, else an ELF file's own, also from a stream.
  std::optional<symbols::SymbolTable> streamSymbols;
  const std::optional<image::LoadedImage> image = LoadSingleInput(self, arguments, block, outputs, status, &streamSymbols);
  if (!image) return status;
  StreamMessageSink sink(outputs.err);
  const operations::BuildSymbolsLoad symbols =
      operations::LoadBuildSymbols(block, *image, arguments.Value("symbols"), sink, std::move(streamSymbols));
  // An ELF file that loads but whose own symbols cannot be read still has its facts told.
  if (symbols.failed && arguments.Has("symbols")) return kExitFailure;
  if (outputs.quiet) return kExitSuccess;
  if (arguments.Value("report") == "json") {
    image::WriteImageJson(block, *image, outputs.out, [&](platform::JsonObject& object) {
      if (symbols.table) symbols::WriteSymbolFactsJson(*symbols.table, object, outputs.out);
    });
  } else {
    image::WriteImageFacts("", block.fileName, *image, outputs.out);
    image::WriteImageRuns(*image, outputs.out);
    if (symbols.table) symbols::WriteSymbolFacts(*symbols.table, outputs.out);
  }
  outputs.out.Flush();
  return kExitSuccess;
}

}  // namespace duomira::cli
