// Work that may wait without end on a volume, done by the program's readers and waited for only until a deadline.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace surabe {

using Deadline = std::chrono::steady_clock::time_point;

// Hands work to one of the readers: threads that live as long as the program and are never waited
// for at its end. A reader is added whenever all are busy (up to a bound, past which work waits
// its turn), so that a volume that keeps silent, which holds its reader for good, never holds up
// the others.
void StartAside(std::function<void()> work);

// The work shares nothing with the caller but the slot its answer goes into, which lives as long
// as either side still holds it; an answer that comes after the deadline lands there, to be taken
// later or dropped with it.
template <typename T>
class Pending {
public:
    explicit Pending(std::function<T()> work) : slot_(std::make_shared<Slot>())
    {
        StartAside([slot = slot_, work = std::move(work)] { slot->Give(work()); });
    }

    // The answer, if it has come by the deadline.
    std::optional<T> By(Deadline deadline) const
    {
        std::unique_lock lock(slot_->mutex);
        slot_->given.wait_until(lock, deadline, [this] { return slot_->answer.has_value(); });
        return slot_->answer;
    }

    // The answer, if it has come, without waiting.
    std::optional<T> SoFar() const
    {
        const std::lock_guard lock(slot_->mutex);
        return slot_->answer;
    }

    // Calls `wake` (from the reader's thread) when the answer comes, or now if it has come; an
    // empty one stops that, and once it returns no call is under way or to come.
    void WakeOnAnswer(std::function<void()> wake) const
    {
        const std::lock_guard lock(slot_->mutex);
        slot_->wake = std::move(wake);
        if (slot_->wake && slot_->answer)
            slot_->wake();
    }

private:
    struct Slot {
        std::mutex mutex;
        std::condition_variable given;
        std::optional<T> answer;
        std::function<void()> wake;

        void Give(T value)
        {
            {
                const std::lock_guard lock(mutex);
                answer = std::move(value);
                if (wake)
                    wake();
            }
            given.notify_all();
        }
    };

    std::shared_ptr<Slot> slot_;
};

} // namespace surabe
