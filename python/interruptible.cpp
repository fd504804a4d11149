#include "interruptible.hpp"

#include <pybind11/pybind11.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace py = pybind11;

void run_interruptible(const std::function<void(const tandem::StopFlag* stop)>& work) {
  constexpr std::chrono::milliseconds tick(100);
  tandem::StopFlag stop{false};
  std::mutex m;
  std::condition_variable ended;
  bool done = false;
  std::exception_ptr failure;
  const auto body = [&] {
    try {
      work(&stop);
    } catch (...) {
      failure = std::current_exception();
    }
    {
      std::lock_guard lock(m);
      done = true;
    }
    ended.notify_one();
  };
  bool interrupted = false;
  {
    py::gil_scoped_release release;
    std::thread worker;
    try {
      worker = std::thread(body);
    } catch (const std::system_error&) {
      body();
    }
    std::unique_lock lock(m);
    while (!done) {
      if (ended.wait_for(lock, tick, [&] { return done; })) {
        break;
      }
      lock.unlock();
      {
        py::gil_scoped_acquire acquire;
        interrupted = PyErr_CheckSignals() != 0;
      }
      lock.lock();
      if (interrupted) {
        stop.store(true, std::memory_order_relaxed);
        ended.wait(lock, [&] { return done; });
      }
    }
    lock.unlock();
    if (worker.joinable()) {
      worker.join();
    }
  }
  if (interrupted) {
    // The work ended on the flag (tandem::Stopped) or finished meanwhile; either way the
    // signal's exception, already set by its handler, is what the caller gets.
    throw py::error_already_set();
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
}
