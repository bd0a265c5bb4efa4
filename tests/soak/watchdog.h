// A thread on real time that ends the soak with a message when the game stops making host
// passes: a loop that never reaches the host again hangs the program, not just the screen.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace tw::soak {

class Watchdog {
 public:
  // `passes` counts the host passes; `where` says what the game was showing, for the message.
  Watchdog(std::chrono::seconds limit, std::function<uint64_t()> passes,
           std::function<std::string()> where)
      : limit_(limit),
        passes_(std::move(passes)),
        where_(std::move(where)),
        thread_([this] { Run(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  void Run() {
    using Clock = std::chrono::steady_clock;
    uint64_t seen = passes_();
    Clock::time_point movedAt = Clock::now();
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::milliseconds(500), [this] { return stop_; })) {
      const uint64_t now = passes_();
      if (now != seen) {
        seen = now;
        movedAt = Clock::now();
      } else if (Clock::now() - movedAt >= limit_) {
        std::fprintf(stderr,
                     "soak: HANG: the game has made no host pass for %lld s of real time, after "
                     "pass %llu, %s\n",
                     static_cast<long long>(limit_.count()), static_cast<unsigned long long>(now),
                     where_().c_str());
        std::fflush(stderr);
        std::abort();
      }
    }
  }

  std::chrono::seconds limit_;
  std::function<uint64_t()> passes_;
  std::function<std::string()> where_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once everything it reads is built
};

}  // namespace tw::soak
