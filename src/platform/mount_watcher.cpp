#include "platform/mount_watcher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace tarvix {

namespace {

void Signal(int event_fd) {
  const std::uint64_t one = 1;
  while (::write(event_fd, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void Drain(int event_fd) {
  std::uint64_t count = 0;
  while (::read(event_fd, &count, sizeof count) < 0 && errno == EINTR) {
  }
}

void Close(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

MountWatcher::MountWatcher(std::string mount_table) : table_path_(std::move(mount_table)) {}

MountWatcher::~MountWatcher() { Stop(); }

bool MountWatcher::Start(ChangeHandler on_change) {
  if (IsRunning()) return false;
  table_fd_ = ::open(table_path_.c_str(), O_RDONLY | O_CLOEXEC);
  stop_fd_ = ::eventfd(0, EFD_CLOEXEC);
  notify_fd_ = ::eventfd(0, EFD_CLOEXEC);
  if (table_fd_ < 0 || stop_fd_ < 0 || notify_fd_ < 0) {
    CloseAll();
    return false;
  }
  on_change_ = std::move(on_change);
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    CloseAll();
    return false;
  }
  return true;
}

void MountWatcher::Stop() {
  if (!IsRunning()) return;
  Signal(stop_fd_);
  thread_.join();
  CloseAll();
}

void MountWatcher::NotifyChanged() {
  if (IsRunning()) Signal(notify_fd_);
}

void MountWatcher::CloseAll() {
  Close(table_fd_);
  Close(stop_fd_);
  Close(notify_fd_);
  on_change_ = nullptr;
}

void MountWatcher::Run() {
  // The kernel reports a change of the table as POLLPRI with POLLERR; reading it is not needed to
  // rearm, as poll itself takes note of the change it reported.
  pollfd fds[] = {{table_fd_, POLLPRI, 0}, {stop_fd_, POLLIN, 0}, {notify_fd_, POLLIN, 0}};
  for (;;) {
    if (::poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    // POLLNVAL would come back at once for ever; a table that cannot be polled is not watched.
    if ((fds[0].revents & POLLNVAL) != 0) fds[0].fd = -1;
    bool changed = (fds[0].revents & (POLLPRI | POLLERR)) != 0;
    if ((fds[2].revents & POLLIN) != 0) {
      Drain(notify_fd_);
      changed = true;
    }
    if (changed && on_change_) on_change_();
  }
}

}  // namespace tarvix
