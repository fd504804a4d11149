#pragma once
// A long computation that Ctrl-C can stop: the work runs on a thread of its own with the
// GIL released, while the calling thread waits in ticks of 100 ms and, between them,
// lets Python run its signal handlers (PyErr_CheckSignals). When a handler raises
// (KeyboardInterrupt, or whatever a handler of the caller's raises), the work's stop flag
// is set, the work is joined (the library gives up within a fraction of a second by
// throwing tandem::Stopped) and the Python exception is raised here. An exception of the
// work itself is rethrown as it is. Where the system gives no thread, the work runs on the
// calling thread (still with the GIL released), and is then not interruptible.
//
// Given:   the work, which receives the flag to hand to the library.
// Returned: when the work has ended; throws pybind11::error_already_set on a signal.

#include <functional>

#include "tandem/stop.hpp"

void run_interruptible(const std::function<void(const tandem::StopFlag* stop)>& work);
