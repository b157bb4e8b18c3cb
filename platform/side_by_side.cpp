/*
 * Starts the tasks after the first with std::async, runs the first itself, then collects the
 * others in order with get(), which rethrows.
 */
#include "platform/side_by_side.h"

#include <future>
#include <vector>

void RunSideBySide(std::span<const std::function<void()>> tasks) {
  if (tasks.empty()) return;
  std::vector<std::future<void>> running;
  running.reserve(tasks.size() - 1);
  for (const std::function<void()>& task : tasks.subspan(1))
    running.push_back(std::async(std::launch::async | std::launch::deferred, task));
  tasks.front()();
  for (std::future<void>& task : running) task.get();
}
