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

enum class Lane {
    WaitedFor, // something will soon wait for it: a picture, the font
    Unhurried, // wanted later (a sound effect's samples): on workers of lower priority, so that it
               // does not slow the first kind down on a busy machine
};

// Runs job on a worker of the lane, first come first served. False when no worker could be started.
bool Post(Lane lane, std::function<void()> job);
// The same, ahead of every job still waiting in the lane; false (and not posted) also when the lane's
// only worker is busy.
bool PostFirst(Lane lane, std::function<void()> job);
// How many workers the lane runs.
int Threads(Lane lane);

} // namespace WorkerPool

// The result of work done in the background. Waiting for a job that no worker has begun runs it on
// the waiting thread, so that a wait never queues behind other jobs (and nothing is lost when no
// worker could be started); waiting for a worker puts it first in the lane instead. Copies share the
// one job.
template <class R> class Job {
public:
    Job() = default;

    template <class F> static Job Start(F work, WorkerPool::Lane lane = WorkerPool::Lane::WaitedFor) {
        Job job;
        job.state_ = std::make_shared<State>();
        job.state_->work = std::move(work);
        job.state_->lane = lane;
        WorkerPool::Post(lane, [state = job.state_] { Run(*state); });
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

    // Puts work that no worker has begun ahead of the others in its lane; false when it did not
    // (begun or done already, or no worker to take it soon).
    bool Hurry() const {
        if (state_->claimed.load()) return false;
        auto state = state_;
        return WorkerPool::PostFirst(state->lane, [state] { Run(*state); });
    }

    // Like Wait, but work that no worker has begun is hurried instead of run here (it is only when
    // no worker can take it soon): for the game thread, whose time goes into its frame while a
    // worker's does not.
    void WaitForWorker() const {
        if (!Hurry()) Run(*state_);
        WaitUntilDone();
    }

    // The result, moved out: once per job (a default result when the job was dropped).
    R Take() {
        Wait();
        return TakeDone();
    }
    R TakeFromWorker() {
        WaitForWorker();
        return TakeDone();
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
        std::function<R()> work;
        WorkerPool::Lane lane = WorkerPool::Lane::WaitedFor;
        std::atomic<bool> claimed{false};
        std::mutex guard;
        std::condition_variable finished;
        bool done = false;
        std::optional<R> result;
    };

    void WaitUntilDone() const {
        std::unique_lock lock(state_->guard);
        state_->finished.wait(lock, [this] { return state_->done; });
    }

    R TakeDone() {
        R result = state_->result ? std::move(*state_->result) : R{};
        state_.reset();
        return result;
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
