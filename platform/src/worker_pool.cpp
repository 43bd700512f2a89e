#include "WorkerPool.h"

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>
#include <deque>
#include <system_error>
#include <thread>
#include <vector>

namespace Platform::WorkerPool {
namespace {

class Pool {
public:
    // niceness: added to the threads' nice value, so that on a busy machine the work that something
    // waits for gets the cores first.
    Pool(int coresPerThread, int maxThreads, int niceness)
        : coresPerThread_(coresPerThread), maxThreads_(maxThreads), niceness_(niceness) {}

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

    // A lone worker may be busy for long (fontconfig's configuration): the job goes first only where
    // one is free now or another will be soon.
    bool PostFirst(std::function<void()> job) {
        std::lock_guard lock(guard_);
        if (!Started() || (idle_ == 0 && threads_.size() < 2)) return false;
        jobs_.push_front(std::move(job));
        wake_.notify_one();
        return true;
    }

    int Threads() const { return std::clamp(Cores() / coresPerThread_, 1, maxThreads_); }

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
        // A thread of its own only: lowering one's priority cannot be undone without privileges.
        if (niceness_ != 0) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), niceness_);
        std::unique_lock lock(guard_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            --idle_;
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
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
    int idle_ = 0;
    const int coresPerThread_;
    const int maxThreads_;
    const int niceness_;
};

// Half the cores at most, and a quarter for the unhurried lane: with a worker on nearly every core,
// start-up's decodes slowed what the first frame waits for (the font's lookup, the title's
// pictures) more than they sped up the rest, as threads share a core's caches and a virtual machine
// its host's cores.
Pool& GetPool(Lane lane) {
    static Pool waitedFor(2, 4, 0);
    static Pool unhurried(4, 2, 10);
    return lane == Lane::WaitedFor ? waitedFor : unhurried;
}

} // namespace

bool Post(Lane lane, std::function<void()> job) {
    return GetPool(lane).Post(std::move(job));
}

bool PostFirst(Lane lane, std::function<void()> job) {
    return GetPool(lane).PostFirst(std::move(job));
}

int Threads(Lane lane) {
    return GetPool(lane).Threads();
}

} // namespace Platform::WorkerPool
