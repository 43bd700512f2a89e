#include "support/WorkerPool.h"

#include <algorithm>
#include <deque>
#include <system_error>
#include <thread>
#include <vector>

namespace Platform::WorkerPool {
namespace {

class Pool {
public:
    ~Pool() {
        {
            std::lock_guard lock(guard_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    bool Post(std::function<void()> job) {
        std::lock_guard lock(guard_);
        if (!Started()) return false;
        jobs_.push_back(std::move(job));
        wake_.notify_one();
        return true;
    }

    // Half the cores, at most four: the game thread, the sound threads and the rest of the system keep
    // the others.
    int Threads() const { return std::clamp(Cores() / 2, 1, 4); }

private:
    static int Cores() { return static_cast<int>(std::thread::hardware_concurrency()); }

    // Called with the guard held. Nothing more is taken once the pool stops.
    bool Started() {
        if (threads_.empty() && !stopping_) StartThreads();
        return !threads_.empty() && !stopping_;
    }

    // Called with the guard held.
    void StartThreads() {
        const int count = Threads();
        for (int i = 0; i < count; ++i) {
            try {
                threads_.emplace_back([this] { Serve(); });
            } catch (const std::system_error&) {
                break; // fewer workers; with none, jobs run where they are waited for
            }
        }
    }

    void Serve() {
        std::unique_lock lock(guard_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Jobs left at exit stay undone: whoever still waits for one runs it.
            if (stopping_) return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            job = nullptr;
            lock.lock();
        }
    }

    std::mutex guard_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_; // guard_
    std::vector<std::thread> threads_;       // guard_ (joined without it once stopping_ is set)
    bool stopping_ = false;                  // guard_
};

Pool& GetPool() {
    static Pool pool;
    return pool;
}

} // namespace

bool Post(std::function<void()> job) {
    return GetPool().Post(std::move(job));
}

int Threads() {
    return GetPool().Threads();
}

} // namespace Platform::WorkerPool
