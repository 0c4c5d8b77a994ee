#include "app/file_watch.h"

#include <QFileInfo>

namespace duomira::app {

FileWatch::FileWatch(QObject* parent, int settleMs, int goneMs) : QObject(parent), goneMs_(goneMs) {
  settle_.setSingleShot(true);
  settle_.setInterval(settleMs);
  connect(&settle_, &QTimer::timeout, this, &FileWatch::Settle);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileWatch::Touch);
  // A file put in place by a rename, or made anew, shows in its folder: the watch on the
  // old file ends with it.
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this](const QString& folder) {
    for (auto state = states_.begin(); state != states_.end(); ++state) {
      if (QFileInfo(state.key()).absolutePath() == folder && LookAt(state.key()) != state->last) Touch(state.key());
    }
  });
}

FileWatch::Look FileWatch::LookAt(const QString& file) {
  const QFileInfo info(file);
  if (!info.exists()) return {};
  return {true, info.size(), info.lastModified(), info.birthTime()};
}

void FileWatch::Watch(const QStringList& files) {
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  states_.clear();
  settle_.stop();
  for (const QString& name : files) {
    if (name.isEmpty()) continue;
    const QString file = QFileInfo(name).absoluteFilePath();
    State& state = states_[file];
    state.told = state.last = LookAt(file);
    if (state.told.exists) watcher_.addPath(file);
    if (QFileInfo(QFileInfo(file).absolutePath()).isDir()) watcher_.addPath(QFileInfo(file).absolutePath());
  }
}

void FileWatch::Touch(const QString& file) {
  const auto state = states_.find(file);
  if (state == states_.end()) return;
  state->settling = true;
  state->last = LookAt(file);
  if (state->last.exists && !watcher_.files().contains(file)) watcher_.addPath(file);
  settle_.start();
}

void FileWatch::Settle() {
  // Collected first: a slot of changed() may watch other files.
  QStringList changedFiles;
  QStringList vanishedFiles;
  for (auto state = states_.begin(); state != states_.end(); ++state) {
    if (!state->settling) continue;
    const QString& file = state.key();
    const Look now = LookAt(file);
    if (!now.exists) {
      if (!state->away.isValid()) state->away.start();
      if (state->away.elapsed() >= goneMs_) {
        state->settling = false;
        state->told = state->last = now;
        vanishedFiles << file;
      }
      state->last = now;
      continue;
    }
    state->away.invalidate();
    if (now != state->last) {
      state->last = now;  // still being written: one more look
      continue;
    }
    state->settling = false;
    if (!watcher_.files().contains(file)) watcher_.addPath(file);
    if (now == state->told) continue;  // touched, but as it was
    state->told = now;
    changedFiles << file;
  }
  for (auto state = states_.cbegin(); state != states_.cend(); ++state) {
    if (state->settling) {
      settle_.start();
      break;
    }
  }
  for (const QString& file : vanishedFiles) emit vanished(file);
  for (const QString& file : changedFiles) emit changed(file);
}

}  // namespace duomira::app
