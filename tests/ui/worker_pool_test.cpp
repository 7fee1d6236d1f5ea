// The workers that run sessions' events: one task at a time per strand, in order; strands
// take turns; a pool whose workers are all stuck grows so other strands still progress.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <vector>

#include "ui/worker_pool.h"

namespace {

using namespace std::chrono_literals;

TEST(WorkerPool, AStrandRunsItsTasksOneAtATimeInOrder) {
  ui::WorkerPool pool({.threads = 4, .maxThreads = 4});
  auto strand = pool.strand();
  std::atomic<int> inside{0};
  std::atomic<int> overlaps{0};
  std::vector<int> order;  // written by one task at a time, if the strand holds
  std::promise<void> done;
  constexpr int kTasks = 400;
  for (int i = 0; i < kTasks; ++i)
    pool.post(strand, [&, i] {
      if (inside.fetch_add(1) != 0) ++overlaps;
      order.push_back(i);
      std::this_thread::yield();
      inside.fetch_sub(1);
      if (i == kTasks - 1) done.set_value();
    });
  done.get_future().wait();
  EXPECT_EQ(overlaps, 0);
  ASSERT_EQ(order.size(), static_cast<std::size_t>(kTasks));
  for (int i = 0; i < kTasks; ++i) ASSERT_EQ(order[i], i);
}

TEST(WorkerPool, StrandsTakeTurnsSoABusyStrandDoesNotGoFirst) {
  ui::WorkerPool pool({.threads = 1, .maxThreads = 1});
  std::latch gate(1);
  std::vector<std::string> ran;  // one worker: tasks never overlap
  std::promise<void> done;
  auto busy = pool.strand();
  auto other = pool.strand();
  pool.post(pool.strand(), [&] { gate.wait(); });  // holds the only worker while we queue
  for (int i = 0; i < 3; ++i)
    pool.post(busy, [&, i] {
      ran.push_back("busy" + std::to_string(i));
      if (i == 2) done.set_value();
    });
  pool.post(other, [&] { ran.push_back("other"); });
  gate.count_down();
  done.get_future().wait();
  EXPECT_EQ(ran, (std::vector<std::string>{"busy0", "other", "busy1", "busy2"}));
}

// Every worker stuck in a slow task: another strand's task still runs, on a thread the pool
// adds, while the slow ones are still waiting.
TEST(WorkerPool, AStuckPoolGrowsForOtherStrands) {
  ui::WorkerPool pool({.threads = 2, .maxThreads = 4, .stall = 10ms});
  std::latch release(1);
  std::latch stuck(2);
  for (int i = 0; i < 2; ++i)
    pool.post(pool.strand(), [&] {
      stuck.count_down();
      release.wait();
    });
  stuck.wait();
  std::promise<void> fast;
  pool.post(pool.strand(), [&] { fast.set_value(); });
  EXPECT_EQ(fast.get_future().wait_for(30s), std::future_status::ready);
  EXPECT_EQ(pool.threadCount(), 3u);
  release.count_down();
}

TEST(WorkerPool, JoinRunsWhatIsQueuedAndWhatItPosts) {
  std::atomic<int> ran{0};
  {
    ui::WorkerPool pool({.threads = 2});
    auto strand = pool.strand();
    for (int i = 0; i < 10; ++i)
      pool.post(strand, [&, strand] {
        ++ran;
        pool.post(strand, [&] { ++ran; });
      });
    pool.join();
    pool.post([&] { ran += 100; });  // after join: dropped
  }
  EXPECT_EQ(ran, 20);
}

}  // namespace
