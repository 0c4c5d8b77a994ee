/*
 * Runs a child process with its stdout and stderr sent into pipes, and collects what it writes
 * until it ends or a deadline passes. Start makes two pipes, forks, points the child's output at
 * the write ends and runs a function there. Exec uses that function to call execv, and Fork uses
 * it to run a body and _exit with its result. The parent keeps the pid and read ends. Wait drains
 * both pipes without blocking while polling for the exit, then clears the pid so the destructor
 * only closes the pipes; otherwise the destructor kills and reaps the child.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <utility>

namespace duomira::test {
namespace {

struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe MakePipe() {
  int fds[2];
  // O_CLOEXEC keeps these ends out of an executed program; dup2 gives the stdout and stderr copies
  // no such flag, so they survive execv.
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  return {fds[0], fds[1]};
}

// Appends what can be read now from fd to text; false once the writer closed it.
bool Drain(int fd, std::string& text) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // got == 0 is end of file and returns false; a read that would block returns true, so the pipe
    // is read again later.
    return got < 0;  // EAGAIN: open but empty for now
  }
}

}  // namespace

void PrintTo(const ChildOutcome& outcome, std::ostream* os) {
  if (outcome.overran) {
    *os << "still running at the deadline";
  } else if (outcome.exited) {
    *os << "exit status " << outcome.status;
  } else {
    *os << "ended by signal " << outcome.signal;
  }
  *os << ", peak " << outcome.peakRssMiB << " MiB, stdout \"" << outcome.out.substr(0, 500) << "\", stderr \""
      << outcome.err.substr(0, 2000) << "\"";
}

ChildProcess ChildProcess::Start(const std::function<void()>& inChild) {
  const Pipe out = MakePipe();
  const Pipe err = MakePipe();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (::dup2(out.write, STDOUT_FILENO) < 0 || ::dup2(err.write, STDERR_FILENO) < 0) ::_exit(127);
    // If inChild returns, for example because execv failed, the child ends with 127; _exit skips
    // the parent's atexit work.
    inChild();
    ::_exit(127);
  }
  ::close(out.write);
  ::close(err.write);
  // The parent's write ends are closed above, so Drain sees end of file once the child's copies
  // close.
  return ChildProcess(pid, out.read, err.read);
}

ChildProcess ChildProcess::Exec(const std::string& program, const std::vector<std::string>& args,
                                const std::function<void()>& prepare) {
  // argv points into program and args, which stay alive because Start runs the lambda before
  // returning; execv needs the trailing null.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return Start([&] {
    if (prepare) prepare();
    ::execv(program.c_str(), argv.data());
  });
}

ChildProcess ChildProcess::Fork(const std::function<int()>& body) {
  return Start([&] {
    // Stays 3 when body throws.
    int status = 3;
    try {
      status = body();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s", error.what());
    }
    // _exit does not flush stdio, so buffered output would otherwise be lost.
    std::fflush(nullptr);
    ::_exit(status);
  });
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), outFd_(std::exchange(other.outFd_, -1)), errFd_(std::exchange(other.errFd_, -1)) {}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (outFd_ >= 0) ::close(outFd_);
  if (errFd_ >= 0) ::close(errFd_);
}

// Does not reap; Wait or the destructor does that.
void ChildProcess::Kill() { ::kill(pid_, SIGKILL); }

ChildOutcome ChildProcess::Wait(std::chrono::milliseconds deadline) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + deadline;
  ChildOutcome outcome;
  ::fcntl(outFd_, F_SETFL, O_NONBLOCK);
  ::fcntl(errFd_, F_SETFL, O_NONBLOCK);
  bool outOpen = true;
  bool errOpen = true;
  int status = 0;
  rusage usage{};
  for (;;) {
    if (outOpen) outOpen = Drain(outFd_, outcome.out);
    if (errOpen) errOpen = Drain(errFd_, outcome.err);
    // With WNOHANG this returns 0 while the child still runs.
    const pid_t ended = ::wait4(pid_, &status, WNOHANG, &usage);
    if (ended == pid_) break;
    if (Clock::now() >= end) {
      outcome.overran = true;
      ::kill(pid_, SIGKILL);
      ::wait4(pid_, &status, 0, &usage);
      break;
    }
    // poll skips entries with fd -1, and the 10 ms timeout keeps the exit and the deadline checked
    // even when no output arrives.
    pollfd fds[] = {{outOpen ? outFd_ : -1, POLLIN, 0}, {errOpen ? errFd_ : -1, POLLIN, 0}};
    ::poll(fds, 2, 10);
  }
  // Picks up output written between the last drain and the exit.
  Drain(outFd_, outcome.out);
  Drain(errFd_, outcome.err);
  // The child is already reaped, so the destructor must not kill or wait for this pid.
  pid_ = -1;
  outcome.exited = WIFEXITED(status);
  outcome.status = outcome.exited ? WEXITSTATUS(status) : -1;
  outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  // ru_maxrss is in KiB on Linux: 3072 becomes 3.
  outcome.peakRssMiB = usage.ru_maxrss / 1024;
  return outcome;
}

const std::string& CliPath() {
  static const std::string path = DUOMIRA_CLI;
  return path;
}

ChildOutcome RunCli(const std::vector<std::string>& args) { return ChildProcess::Exec(CliPath(), args).Wait(kHangDeadline); }

}  // namespace duomira::test
