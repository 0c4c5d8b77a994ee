#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace duomira::test {

// How a child process ended, with what it wrote.
struct ChildOutcome {
  bool exited = false;   // by exit(); otherwise by a signal
  int status = -1;       // the exit status, when it exited
  int signal = 0;        // the signal that ended it, when it did not
  bool overran = false;  // still running at the deadline, and killed then
  std::string out;
  std::string err;
  long peakRssMiB = 0;  // the most memory it held at once, counting what it shared with us when forked
};

void PrintTo(const ChildOutcome& outcome, std::ostream* os);

// A child process whose stdout and stderr come back through pipes. Destroying it kills
// and reaps a child that is still running.
class ChildProcess {
 public:
  // Runs the program with the arguments; prepare, if given, runs in the child first (to
  // redirect its output or limit it).
  static ChildProcess Exec(const std::string& program, const std::vector<std::string>& args,
                           const std::function<void()>& prepare = {});
  // Runs body in a forked copy of this process; what it returns is the exit status, and
  // an exception it throws ends it with status 3 and the exception's text on stderr.
  static ChildProcess Fork(const std::function<int()>& body);

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ~ChildProcess();

  // Ends the child at once with SIGKILL.
  void Kill();
  // Collects the output until the child ends, killing it if it runs past the deadline.
  ChildOutcome Wait(std::chrono::milliseconds deadline);

 private:
  ChildProcess(pid_t pid, int outFd, int errFd) : pid_(pid), outFd_(outFd), errFd_(errFd) {}
  // Forks with the output redirected; the child runs inChild, which is not to return.
  static ChildProcess Start(const std::function<void()>& inChild);

  pid_t pid_;
  int outFd_;
  int errFd_;
};

// Far beyond what any case needs even in a sanitizer build: only a hang reaches it.
inline constexpr std::chrono::seconds kHangDeadline{120};

// duomira-cli, as built, run with the arguments to its end.
ChildOutcome RunCli(const std::vector<std::string>& args);

// The path of the built duomira-cli.
const std::string& CliPath();

}  // namespace duomira::test
