// How long a report of ten million lines takes to reach the pane and have its first
// screen drawn, and how much memory the pane then holds. Runs on Qt's offscreen platform.
#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/app_setup.h"
#include "app/pane_view.h"
#include "compare/image_comparison.h"
#include "process_measures.h"

namespace {

using duomira::bench::ResidentMiB;
using duomira::bench::SecondsSince;

constexpr std::size_t kLines = 10'000'000;

duomira::image::FirmwareImage BinImage(std::uint8_t offset) {
  duomira::platform::ByteBuffer bytes;
  bytes.resize(kLines);
  // Offsets 0 and 1 make each of the 10 000 000 bytes of the two images differ by one.
  for (std::size_t a = 0; a < kLines; ++a) bytes[a] = static_cast<std::uint8_t>(a * 7 + offset);
  return duomira::image::FirmwareImage::FromBin(std::move(bytes), 0);
}

}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication is built, which is when Qt picks its platform.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  duomira::app::SetUpApplication();
  duomira::app::PaneView pane;
  pane.resize(434, 534);
  pane.show();
  QApplication::processEvents();
  // Taken after the pane is shown and its events are handled, so the baseline already holds the
  // empty pane. The second value is not used.
  const auto [baseline, ignored] = ResidentMiB();

  std::shared_ptr<const duomira::compare::DifferenceReport> report;
  {
    const auto image1 = BinImage(0);
    const auto image2 = BinImage(1);
    const auto start = std::chrono::steady_clock::now();
    report = std::make_shared<const duomira::compare::DifferenceReport>(
        duomira::compare::CompareImages(image1, image2, duomira::compare::CompareMode::kUsedOnly));
    std::printf("compare two 10 MB images differing everywhere: %.3f s, %zu lines\n", SecondsSince(start),
                report->BodyLineCount());
  }
  const auto start = std::chrono::steady_clock::now();
  pane.ReplaceWithReport(report);
  // grab paints the pane into a pixmap, so the timing includes drawing the first screen.
  const QPixmap firstScreen = pane.grab();
  std::printf("report into the pane and first screen drawn: %.3f s\n", SecondsSince(start));

  const auto scrollStart = std::chrono::steady_clock::now();
  for (int step = 0; step < 100; ++step) {
    // Sets values 100 000 apart, from 0 to 9 900 000. Qt clamps any value above the scroll bar's
    // maximum.
    pane.verticalScrollBar()->setValue(static_cast<int>(kLines / 100 * step));
    pane.grab();
  }
  std::printf("100 jumps across the report, each drawn: %.3f s\n", SecondsSince(scrollStart));

  // Counts all memory still resident since the baseline, including the report held by the local
  // pointer.
  const auto [resident, peak] = ResidentMiB();
  std::printf("memory held by the pane (resident now minus before): %.0f MiB; peak of the whole run: %.0f MiB\n",
              resident - baseline, peak);
  return firstScreen.isNull() ? 1 : 0;
}
