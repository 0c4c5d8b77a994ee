#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace duomira::test {

// The user and group nobody, whom the superuser becomes to meet permissions.
inline constexpr uid_t kNobody = 65534;
inline constexpr int kNoSuchUser = 77;
inline constexpr const char* kNoOrdinaryUser = "no ordinary user can be had here: the permission case is skipped";

// What `check` returns, worked out by a user whom folder permissions bind: this process
// when it is not the superuser, otherwise a forked child that has become the user nobody.
// nullopt when that child could not change its user (a container that maps no such
// user). Everything `check` reads must be open to other users.
inline std::optional<std::string> AsOrdinaryUser(const std::function<std::string()>& check) {
  if (::geteuid() != 0) return check();
  int channel[2];
  if (::pipe(channel) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::close(channel[0]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(kNoSuchUser);
    const std::string answer = check();
    ::_exit(::write(channel[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size()) ? 0 : 1);
  }
  ::close(channel[1]);
  std::string answer;
  char buffer[4096];
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(got));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNoSuchUser) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "(the check ended abnormally)";
  return answer;
}

}  // namespace duomira::test
