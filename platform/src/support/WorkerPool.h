// A few threads shared by the platform's background work (decoding pictures and sounds, finding and
// reading the font), started with the first job: starting a thread for every job cost the game thread
// more than the job saved it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace Platform {

namespace WorkerPool {

// Runs job on a worker, first come first served. False when no worker could be started.
bool Post(std::function<void()> job);
// How many workers there are.
int Threads();

} // namespace WorkerPool

// The result of work done in the background. Waiting for a job that no worker has begun runs it on
// the waiting thread, so that a wait never queues behind other jobs (and nothing is lost when no
// worker could be started). Copies share the one job; a handle itself is used by one thread at a time,
// and another thread gets a copy of its own.
template <class R> class Job {
public:
    Job() = default;

    template <class F> static Job Start(F work) {
        Job job;
        job.state_ = std::make_shared<State>();
        job.state_->work = std::move(work);
        WorkerPool::Post([state = job.state_] { Run(*state); });
        return job;
    }

    bool Valid() const { return state_ != nullptr; }

    // True once the work is done: Take would not wait.
    bool Ready() const {
        std::lock_guard lock(state_->guard);
        return state_->done;
    }

    void Wait() const {
        Run(*state_);
        WaitUntilDone();
    }

    // The result, moved out: once per job (a default result when the job was dropped).
    R Take() {
        Wait();
        R result = state_->result ? std::move(*state_->result) : R{};
        state_.reset();
        return result;
    }

    // The work will not run if no worker has begun it (copies waiting for it then see it done, with
    // no result); true when it was so stopped. This handle lets go of the job either way.
    bool Drop() {
        if (!state_) return false;
        const bool stopped = !state_->claimed.exchange(true);
        if (stopped) Finish(*state_);
        state_.reset();
        return stopped;
    }

    // Drops the work if no worker has begun it, else waits for it to end.
    void DropOrWait() {
        Job copy = *this;
        if (!Drop() && copy.Valid()) copy.Wait();
    }

private:
    struct State {
        std::function<R()> work;          // set before the job is posted; then the claiming thread's
        std::atomic<bool> claimed{false}; // atomic: the thread that sets it runs the work, or drops it
        std::mutex guard;
        std::condition_variable finished;
        bool done = false;       // guard
        std::optional<R> result; // guard; once done, the taking thread's
    };

    void WaitUntilDone() const {
        std::unique_lock lock(state_->guard);
        state_->finished.wait(lock, [this] { return state_->done; });
    }

    // Runs the work unless another thread has claimed it.
    static void Run(State& state) {
        if (state.claimed.exchange(true)) return;
        R result = state.work();
        {
            std::lock_guard lock(state.guard);
            state.result.emplace(std::move(result));
        }
        Finish(state);
    }

    static void Finish(State& state) {
        state.work = nullptr;
        {
            std::lock_guard lock(state.guard);
            state.done = true;
        }
        state.finished.notify_all();
    }

    std::shared_ptr<State> state_;
};

} // namespace Platform
