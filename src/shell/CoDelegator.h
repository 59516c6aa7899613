#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/Singleton.h"

namespace game {

// Handle of a sequence running on the runner; 0 means none.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

// Identity of a sequence object, kept before it is handed to the runner.
struct SequenceRef {
    const void* address = nullptr;
};

// Waits a sequence can ask for with co_await.
struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};

// A timed sequence: a coroutine that the runner advances once per frame.
//   Routine Intro() { co_await NextFrame{}; co_await WaitForSeconds{2.f}; co_await Other(); }
// Awaiting a Routine starts it on the same runner and waits for its end; awaiting a
// SequenceHandle waits for that running sequence.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, Seconds, Routine };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        float secondsLeft = 0.f;
        uint64_t waitFor = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Suspends unless the awaited sequence has already ended.
        struct Awaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(NextFrame) {
            wait = WaitKind::Frame;
            return {false};
        }
        Awaiter await_transform(WaitForSeconds w) {
            wait = WaitKind::Seconds;
            secondsLeft = w.seconds;
            return {false};
        }
        Awaiter await_transform(SequenceHandle h);
        Awaiter await_transform(Routine&& s);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_handle(o.m_handle), m_name(std::move(o.m_name)) {
        o.m_handle = nullptr;
    }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool empty() const { return !m_handle; }
    // The name StopSequence(name) finds it by.
    Routine&& Named(std::string name) && {
        m_name = std::move(name);
        return std::move(*this);
    }
    const std::string& name() const { return m_name; }
    SequenceRef ref() const { return {m_handle ? m_handle.address() : nullptr}; }

private:
    friend class CoDelegator;
    explicit Routine(Handle h) : m_handle(h) {}
    Handle Release() {
        Handle h = m_handle;
        m_handle = nullptr;
        return h;
    }
    Handle m_handle = nullptr;
    std::string m_name;
};

// The process-wide runner of timed sequences; lives on the entry object.
class CoDelegator : public SingletonComponent<CoDelegator> {
public:
    static constexpr std::string_view ClassName = "CoDelegator";

    // Runs the sequence's first step at once. An empty sequence logs "routine is null".
    static SequenceHandle StartSequence(Routine sequence);
    static void StopSequence(SequenceHandle handle);
    static void StopSequence(std::string_view name);
    // By identity: the sequence object that was started (compared by its coroutine).
    static void StopSequence(SequenceRef sequence);

    bool IsRunning(SequenceHandle handle) const;
    size_t RunningCount() const;

    void Update() override;
    ~CoDelegator() override;

    SequenceHandle Start(Routine sequence);
    void Stop(SequenceHandle handle);

private:
    struct Running {
        uint64_t id;
        std::string name;
        Routine::Handle handle;
        bool stopped = false;
        bool resuming = false;
        int64_t lastStepFrame = -1;
    };
    // Resumes one step; finishing wakes the sequences that wait for it.
    void Step(size_t index);
    bool Ready(Running& r);
    void Finish(size_t index);
    void Compact();

    std::vector<std::unique_ptr<Running>> m_running;
    uint64_t m_nextId = 1;
    int m_depth = 0;
};

}  // namespace game
