/*
 * Runs test actions in a forked child under a user without privileges, and prepares folders that
 * refuse writes. The child drops its rights when it is the superuser, runs the action and writes
 * the action's text into a pipe. The parent reads until the pipe closes. It then reads the exit
 * status to tell a failed drop from a child that died.
 */
#include "support/unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

namespace testing_support {

namespace {

constexpr uid_t kNobody = 65534;
// Exit status by which the child reports that it could not drop its rights. The parent then
// answers Ran false, with the child's reason.
constexpr int kCouldNotDrop = 77;

// Retries writes interrupted by signals and stops silently on any other failure.
void WriteAll(int AFd, const std::string& AText) {
  std::size_t done = 0;
  while (done < AText.size()) {
    const ssize_t put = ::write(AFd, AText.data() + done, AText.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    done += static_cast<std::size_t>(put);
  }
}

std::string ReadAll(int AFd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(AFd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

// The child's side: drop the superuser's rights, run, report through the pipe, never return.
[[noreturn]] void RunChild(int AFd, const std::function<std::string()>& AAction) {
  // Supplementary groups and the group id are set before the user id, because after setuid the
  // process may no longer change them. A user other than the superuser runs as itself.
  if (::geteuid() == 0 &&
      (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
    WriteAll(AFd, std::string("cannot become the user nobody: ") + std::strerror(errno));
    ::_exit(kCouldNotDrop);
  }
  std::string text;
  try {
    text = AAction();
  } catch (const std::exception& error) {
    text = std::string("unexpected exception: ") + error.what();
  } catch (...) {
    text = "unexpected exception";
  }
  // _exit skips the exit handlers and stdio flushing inherited from the parent's copied state.
  WriteAll(AFd, text);
  ::_exit(0);
}

}  // namespace

std::optional<std::string> MakeFaultyFolder(const std::filesystem::path& AFolder,
                                            TFolderFault AFault) {
  namespace fs = std::filesystem;
  if (AFault == TFolderFault::FileMayNotBeReplaced && ::geteuid() != 0)
    return "a file of another user is needed, and only the superuser can make one";
  fs::create_directories(AFolder);
  // Opens each folder above AFolder to other users, stopping at the first one that already lets
  // them pass. The root itself is never changed.
  for (fs::path above = AFolder.parent_path(); above != above.root_path();
       above = above.parent_path()) {
    if ((fs::status(above).permissions() & fs::perms::others_exec) != fs::perms::none) break;
    fs::permissions(above, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  }
  // ReadOnly gives everyone read and pass rights but no write. The other fault gives full rights
  // plus the sticky bit.
  fs::permissions(AFolder, AFault == TFolderFault::ReadOnly
                               ? fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec
                               : fs::perms::all | fs::perms::sticky_bit);
  return std::nullopt;
}

TChildResult RunUnprivileged(const std::function<std::string()>& AAction) {
  int fds[2];
  if (::pipe(fds) != 0) return {false, std::string("no pipe: ") + std::strerror(errno)};
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return {false, std::string("no child process: ") + std::strerror(errno)};
  }
  if (child == 0) {
    ::close(fds[0]);
    RunChild(fds[1], AAction);
  }
  ::close(fds[1]);
  // The parent closes its own write end first; otherwise ReadAll would never see the pipe's end.
  std::string text = ReadAll(fds[0]);
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCouldNotDrop) return {false, text};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {true, "the child process died (status " + std::to_string(status) + ")"};
  return {true, text};
}

}  // namespace testing_support
