#include "app/file_watch.h"

#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "support/temp_dir.h"

namespace duomira::app {

// How a build puts a new file in place of the one watched.
enum class Rewrite { kInPlace, kByRename, kInPieces, kGoneAndBack };

}  // namespace duomira::app

Q_DECLARE_METATYPE(duomira::app::Rewrite)

namespace duomira::app {

class FileWatchTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::TempDir> dir_;
  QString file_;

  static void WriteInPlace(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }

  void RewriteFile(Rewrite how, const std::string& text) {
    const std::string path = file_.toStdString();
    switch (how) {
      case Rewrite::kInPlace: WriteInPlace(path, text); break;
      case Rewrite::kByRename:
        WriteInPlace(path + ".tmp", text);
        std::filesystem::rename(path + ".tmp", path);
        break;
      case Rewrite::kInPieces: {
        // A linker writing its output part by part, with pauses shorter than the settling.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const char c : text) {
          out << c << std::flush;
          QTest::qWait(30);
        }
        break;
      }
      case Rewrite::kGoneAndBack:
        std::filesystem::remove(path);
        QTest::qWait(150);
        WriteInPlace(path, text);
        break;
    }
  }

 private slots:
  void init() {
    dir_ = std::make_unique<test::TempDir>();
    file_ = QString::fromStdString(dir_->Write("fw.hex", "old"));
  }

  // Each way a build writes the file is told once, when the file has settled; and again at
  // the next build, also where the file watched was replaced by a rename.
  void aRewriteIsToldOnceItHasSettled_data() {
    QTest::addColumn<Rewrite>("how");
    QTest::newRow("in place") << Rewrite::kInPlace;
    QTest::newRow("by rename") << Rewrite::kByRename;
    QTest::newRow("in pieces") << Rewrite::kInPieces;
    QTest::newRow("gone and back") << Rewrite::kGoneAndBack;
  }

  void aRewriteIsToldOnceItHasSettled() {
    QFETCH(Rewrite, how);
    FileWatch watch(nullptr, 100, 400);
    QSignalSpy changed(&watch, &FileWatch::changed);
    QSignalSpy vanished(&watch, &FileWatch::vanished);
    watch.Watch({file_, QString::fromStdString(dir_->File("other.bin"))});
    RewriteFile(how, "new text");
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].toString(), file_);
    RewriteFile(how, "the next build");
    QTRY_COMPARE(changed.count(), 2);
    QTest::qWait(300);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(vanished.count(), 0);
  }

  // A file that stays away is told of once; when it is back, its change.
  void aFileThatStaysAwayIsToldOnce() {
    FileWatch watch(nullptr, 100, 400);
    QSignalSpy changed(&watch, &FileWatch::changed);
    QSignalSpy vanished(&watch, &FileWatch::vanished);
    watch.Watch({file_});
    std::filesystem::remove(file_.toStdString());
    QTRY_COMPARE(vanished.count(), 1);
    QTest::qWait(500);
    QCOMPARE(vanished.count(), 1);
    QCOMPARE(changed.count(), 0);
    WriteInPlace(file_.toStdString(), "rebuilt");
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(vanished.count(), 1);
  }

  // Other files of the folder, and files no longer watched, tell nothing.
  void onlyTheWatchedFilesAreTold() {
    FileWatch watch(nullptr, 100, 400);
    QSignalSpy changed(&watch, &FileWatch::changed);
    watch.Watch({file_});
    WriteInPlace(dir_->File("neighbour.hex"), "x");
    QTest::qWait(300);
    QCOMPARE(changed.count(), 0);
    watch.Watch({});
    WriteInPlace(file_.toStdString(), "new");
    QTest::qWait(300);
    QCOMPARE(changed.count(), 0);
    QVERIFY(watch.Files().isEmpty());
  }
};

}  // namespace duomira::app

QTEST_GUILESS_MAIN(duomira::app::FileWatchTest)
#include "file_watch_test.moc"
