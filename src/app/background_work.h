#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QProgressBar;
class QPushButton;

namespace duomira::app {

// Runs one piece of long work at a time on a worker thread, so that the window keeps
// repainting and can be moved meanwhile. When the work takes longer than about 0.3 s a
// progress bar and its cancel button appear; cancelling asks the work to stop (the core's
// loops notice it, see platform::CancellationScope). What the work leaves for the user is
// shown by `done`, which runs on the GUI thread.
class BackgroundWork : public QObject {
  Q_OBJECT

 public:
  // How a piece of work ended.
  struct Outcome {
    bool cancelled = false;
    std::optional<std::string> error;  // the message of whatever ended it otherwise
  };

  BackgroundWork(QProgressBar* progress, QPushButton* cancel, QObject* parent = nullptr);
  ~BackgroundWork() override;

  bool Busy() const { return busy_; }
  // Runs work on the worker thread, then done on this one. Only while not Busy().
  void Start(std::function<void()> work, std::function<void(const Outcome&)> done);
  void Cancel();
  // Waits for the work to end, for a window that closes meanwhile.
  void Wait();

 signals:
  void busyChanged(bool busy);

 private:
  void Finish(const Outcome& outcome);

  QProgressBar* progress_;
  QPushButton* cancel_;
  QTimer showAfter_;
  bool busy_ = false;
  std::shared_ptr<std::atomic<bool>> stop_;
  std::function<void(const Outcome&)> done_;
  class Worker;
  Worker* worker_ = nullptr;
};

}  // namespace duomira::app
