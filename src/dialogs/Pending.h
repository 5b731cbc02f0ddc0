// Work that may wait without end on a volume, done on a thread of its own and waited for only until a deadline.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace surabe {

using Deadline = std::chrono::steady_clock::time_point;

// The thread is detached: a call stuck on a share whose server is gone can neither keep the
// program from ending nor outlive what asked for it. It shares nothing with the caller but the
// slot its answer goes into, which lives as long as either side still holds it; an answer that
// comes after the deadline lands there and is dropped with it.
template <typename T>
class Pending {
public:
    explicit Pending(std::function<T()> work) : slot_(std::make_shared<Slot>())
    {
        try {
            std::thread([slot = slot_, work = std::move(work)] { slot->Give(work()); }).detach();
        } catch (const std::system_error &) {
            // No thread to be had: the work counts as never answering.
        }
    }

    // The answer, if it has come by the deadline.
    std::optional<T> By(Deadline deadline) const
    {
        std::unique_lock lock(slot_->mutex);
        slot_->given.wait_until(lock, deadline, [this] { return slot_->answer.has_value(); });
        return slot_->answer;
    }

private:
    struct Slot {
        std::mutex mutex;
        std::condition_variable given;
        std::optional<T> answer;

        void Give(T value)
        {
            {
                const std::lock_guard lock(mutex);
                answer = std::move(value);
            }
            given.notify_all();
        }
    };

    std::shared_ptr<Slot> slot_;
};

} // namespace surabe
