// Independent pieces of work run at once: the caller runs the first and threads the others.
#pragma once

#include <functional>
#include <span>

// Runs every task and returns once all are done. Where no thread can be started, a task runs on
// the calling thread when its turn to be waited for comes. The first task (in order) that throws
// has its exception passed on, once the tasks already running have ended.
void RunSideBySide(std::span<const std::function<void()>> tasks);
