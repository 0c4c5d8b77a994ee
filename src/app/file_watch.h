#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace duomira::app {

// Watches files that a build rewrites, in place or by putting a new file in the old one's
// place (a rename, as compilers and the safe replace do), and tells of each change once
// the file has settled: present, and unchanged in size and time for a moment. A file that
// is gone is told of once, when it has stayed away for a while; while it is written, or
// gone and back soon, nothing is told but the end.
class FileWatch : public QObject {
  Q_OBJECT

 public:
  // settleMs: how long a file must stay as it is; goneMs: how long it may be away.
  explicit FileWatch(QObject* parent = nullptr, int settleMs = 400, int goneMs = 2000);

  // Watches these files from now on, as they are now, and no others.
  void Watch(const QStringList& files);
  QStringList Files() const { return states_.keys(); }

 signals:
  // The file was written and has settled.
  void changed(const QString& file);
  // The file has been gone for a while.
  void vanished(const QString& file);

 private:
  // What a look at a file sees.
  struct Look {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;
    QDateTime born;
    bool operator==(const Look&) const = default;
  };
  struct State {
    Look told;  // as it was when watching started or a change was last told
    Look last;  // at the last look while it settles
    bool settling = false;
    QElapsedTimer away;  // since when it is gone, while it is
  };

  static Look LookAt(const QString& file);
  void Touch(const QString& file);
  void Settle();

  QFileSystemWatcher watcher_;
  QTimer settle_;
  int goneMs_;
  QMap<QString, State> states_;
};

}  // namespace duomira::app
