// How long the side-by-side view takes to show its first screen, and what memory it holds,
// on two 512 MiB images differing at every 4 KiB, on a HEX image with bytes at 0 and at
// 0xFFFFFF00 against a BIN, and how long 10 000 jumps from difference to difference take.
// Runs on Qt's offscreen platform.
#include <QApplication>
#include <QPixmap>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/app_setup.h"
#include "app/side_by_side_view.h"
#include "compare/image_comparison.h"
#include "image/image_builder.h"
#include "process_measures.h"

namespace {

using duomira::bench::ResidentMiB;
using duomira::bench::SecondsSince;

using duomira::compare::CompareMode;
using duomira::compare::Comparison;
using duomira::image::FirmwareImage;

FirmwareImage Bin(std::size_t size, std::uint8_t differEvery4KiB) {
  duomira::platform::ByteBuffer bytes;
  bytes.resize(size);
  for (std::size_t a = 0; a < size; ++a) bytes[a] = static_cast<std::uint8_t>(a * 7 + (a >> 13));
  for (std::size_t a = 0; a < size; a += 4096) bytes[a] = static_cast<std::uint8_t>(bytes[a] + differEvery4KiB);
  return FirmwareImage::FromBin(std::move(bytes), 0);
}

std::shared_ptr<const Comparison> Compare(FirmwareImage image1, FirmwareImage image2, CompareMode mode) {
  auto report = duomira::compare::CompareImages(image1, image2, mode);
  return std::make_shared<const Comparison>(Comparison{{}, {}, mode, std::move(image1), std::move(image2), std::move(report)});
}

// Opens the view on the comparison and draws its first screen.
void Open(duomira::app::SideBySideView& view, std::shared_ptr<const Comparison> comparison, const char* what) {
  view.SetComparison(nullptr);  // what the view showed before is let go outside the measurement
  const auto [before, ignored] = ResidentMiB();
  const auto start = std::chrono::steady_clock::now();
  view.SetComparison(std::move(comparison));
  const QPixmap screen = view.grab();
  const auto [after, peak] = ResidentMiB();
  std::printf("%s: first screen in %.4f s, %llu rows, the view holds %.1f MiB, peak of the run %.0f MiB\n", what,
              SecondsSince(start), static_cast<unsigned long long>(view.RowCount()), after - before, peak);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  duomira::app::SetUpApplication();
  duomira::app::SideBySideView view;
  QFont font(QStringLiteral("WenQuanYi Zen Hei Mono"));
  font.setPixelSize(15);
  view.setFont(font);
  view.resize(1200, 700);
  view.show();
  QApplication::processEvents();

  constexpr std::size_t kLarge = std::size_t{512} << 20;
  {
    const auto start = std::chrono::steady_clock::now();
    auto comparison = Compare(Bin(kLarge, 0), Bin(kLarge, 1), CompareMode::kUsedOnly);
    std::printf("two 512 MiB images differing at every 4 KiB: made and compared in %.2f s, %zu differences\n",
                SecondsSince(start), comparison->report.DifferenceCount());
    Open(view, comparison, "two 512 MiB images");

    const auto jumps = std::chrono::steady_clock::now();
    for (int jump = 0; jump < 10000; ++jump) {
      view.NextDifference();
      if (jump % 100 == 0) view.grab();
    }
    std::printf("10000 jumps to the next difference, every 100th drawn: %.3f s, now at %s\n", SecondsSince(jumps),
                view.PositionText().toUtf8().constData());
  }
  {
    duomira::image::ImageBuilder builder;
    const std::uint8_t low[16] = {1, 2, 3};
    std::uint8_t high[256] = {};
    builder.Define(0, low);
    builder.Define(0xFFFFFF00, high);
    Open(view,
         Compare(std::move(builder).Build(duomira::image::FileFormat::kHex, 0xFF), Bin(64 << 10, 0), CompareMode::kWholeSpace),
         "HEX at 0 and 0xFFFFFF00 against a 64 KiB BIN");
    view.GoToAddress(0xFFFFFF80);
    std::printf("jump to 0xFFFFFF80: row %llu of %llu\n", static_cast<unsigned long long>(view.TopRow()),
                static_cast<unsigned long long>(view.RowCount()));
  }
  return 0;
}
