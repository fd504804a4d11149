#include "common/stop_signals.hpp"

#include <csignal>
#include <initializer_list>

namespace tandem::common {
namespace {

// The one flag a signal handler may set (lock-free); nothing else is touched there.
StopFlag stop_flag{false};

extern "C" void note_stop(int) {
  stop_flag.store(true, std::memory_order_relaxed);
}

bool ignored_at_start(int sig) {
  struct sigaction current {};
  return ::sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

void watch_stop_signals() {
  struct sigaction action {};
  action.sa_handler = note_stop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int sig : {SIGINT, SIGHUP, SIGTERM}) {
    if (!ignored_at_start(sig)) {
      sigaction(sig, &action, nullptr);
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
}

bool stop_requested() {
  return stop_flag.load(std::memory_order_relaxed);
}

const StopFlag& stop_signal_flag() {
  return stop_flag;
}

}  // namespace tandem::common
