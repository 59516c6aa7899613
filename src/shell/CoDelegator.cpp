/*
 * Runs coroutines as timed sequences. A sequence takes its first step inside Start, and Update
 * resumes it later, once its wait is over. co_await just records the wait in the promise, where
 * Ready and Finish read it. A sequence that ends wakes its waiters at once, so steps can nest and
 * can start or stop other sequences. m_depth counts these nested calls; ended entries are erased
 * when it returns to 0, which keeps list indices valid until then.
 */
#include "shell/CoDelegator.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace game {

// Returning normally sends the coroutine to its final suspend, so Step sees it as done and its
// waiters wake as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        platform::Log::Error(std::string("sequence failed: ") + e.what());
    } catch (...) {
        platform::Log::Error("sequence failed");
    }
}

// Id 0 or an id no longer in the list counts as ended, so the caller goes on without suspending.
Routine::promise_type::Awaiter Routine::promise_type::await_transform(SequenceHandle h) {
    wait = WaitKind::Routine;
    waitFor = h.id;
    return {!CoDelegator::Instance().IsRunning(h)};
}

// The child's first step runs inside this call. If it ends there, the parent continues in the same
// step.
Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine&& s) {
    return await_transform(CoDelegator::StartSequence(std::move(s)));
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        m_name = std::move(o.m_name);
        o.m_handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

SequenceHandle CoDelegator::StartSequence(Routine sequence) {
    return Instance().Start(std::move(sequence));
}

void CoDelegator::StopSequence(SequenceHandle handle) {
    if (HasInstance()) Instance().Stop(handle);
}

void CoDelegator::StopSequence(std::string_view name) {
    if (!HasInstance()) return;
    auto& self = Instance();
    ++self.m_depth;
    // Stops each match, not just the first. The size is read again on every pass because waking a
    // waiter can append sequences.
    for (size_t i = 0; i < self.m_running.size(); ++i) {
        auto& r = *self.m_running[i];
        if (!r.stopped && r.name == name) self.Stop({r.id});
    }
    if (--self.m_depth == 0) self.Compact();
}

void CoDelegator::StopSequence(SequenceRef sequence) {
    // The address is that of the coroutine frame. Take the ref before handing the Routine over,
    // since Release leaves it empty.
    const void* sequenceAddress = sequence.address;
    if (!HasInstance() || !sequenceAddress) return;
    auto& self = Instance();
    ++self.m_depth;
    for (size_t i = 0; i < self.m_running.size(); ++i) {
        auto& r = *self.m_running[i];
        if (!r.stopped && r.handle && r.handle.address() == sequenceAddress) self.Stop({r.id});
    }
    if (--self.m_depth == 0) self.Compact();
}

CoDelegator::~CoDelegator() {
    for (auto& r : m_running)
        if (r->handle) r->handle.destroy();
}

SequenceHandle CoDelegator::Start(Routine sequence) {
    if (sequence.empty()) {
        platform::Log::Error("routine is null");
        return {};
    }
    auto r = std::make_unique<Running>();
    r->id = m_nextId++;
    r->name = sequence.name();
    r->handle = sequence.Release();
    // Copied because r is moved into the list, and Compact may free the entry if the first step
    // already ended it.
    const uint64_t id = r->id;
    m_running.push_back(std::move(r));
    ++m_depth;
    Step(m_running.size() - 1);
    --m_depth;
    if (m_depth == 0) Compact();
    return {id};
}

bool CoDelegator::IsRunning(SequenceHandle handle) const {
    for (const auto& r : m_running)
        if (r->id == handle.id) return !r->stopped;
    return false;
}

size_t CoDelegator::RunningCount() const {
    size_t n = 0;
    for (const auto& r : m_running)
        if (!r->stopped) ++n;
    return n;
}

void CoDelegator::Stop(SequenceHandle handle) {
    // Finishing wakes waiters, which may start and end sequences: the list is compacted only
    // once the outermost call is done, so that indices stay valid meanwhile.
    ++m_depth;
    for (size_t i = 0; i < m_running.size(); ++i) {
        Running& r = *m_running[i];
        if (r.id != handle.id || r.stopped) continue;
        // Set before Finish, so IsRunning already reports false to the waiters it wakes.
        r.stopped = true;
        // A sequence that stops itself is finished once its step returns.
        if (!r.resuming) Finish(i);
        break;
    }
    --m_depth;
    if (m_depth == 0) Compact();
}

void CoDelegator::Step(size_t index) {
    // This pointer survives list growth during resume, because the vector holds pointers to
    // separately allocated entries.
    Running* r = m_running[index].get();
    r->resuming = true;
    r->lastStepFrame = platform::Time::frameCount();
    r->handle.promise().wait = Routine::WaitKind::None;
    r->handle.resume();
    r->resuming = false;
    if (r->stopped || r->handle.done()) {
        r->stopped = true;
        Finish(index);
    }
}

void CoDelegator::Finish(size_t index) {
    Running* r = m_running[index].get();
    if (r->handle) {
        // The frame goes before the waiters run, so the ended sequence's locals are already
        // destroyed when they resume. Clearing the handle prevents a second destroy.
        r->handle.destroy();
        r->handle = nullptr;
    }
    const uint64_t id = r->id;
    // Wake every sequence waiting for this one, in start order.
    for (size_t j = 0; j < m_running.size(); ++j) {
        Running* w = m_running[j].get();
        if (w->stopped || w->resuming || !w->handle) continue;
        auto& p = w->handle.promise();
        if (p.wait == Routine::WaitKind::Routine && p.waitFor == id) Step(j);
    }
}

bool CoDelegator::Ready(Running& r) {
    auto& p = r.handle.promise();
    switch (p.wait) {
        case Routine::WaitKind::None:
        case Routine::WaitKind::Frame:
            return true;
        case Routine::WaitKind::Seconds:
            // Each call uses up one frame's time, so call it at most once per frame. A wait of 0.5
            // s at 0.2 s per frame leaves 0.3, 0.1, then -0.1, and ends on the third check.
            p.secondsLeft -= platform::Time::deltaTime();
            return p.secondsLeft <= 0.f;
        case Routine::WaitKind::Routine:
            return !IsRunning({p.waitFor});
    }
    return true;
}

void CoDelegator::Update() {
    ++m_depth;
    // Sequences appended during this pass lie beyond n and are not visited by it.
    const size_t n = m_running.size();
    const int64_t frame = platform::Time::frameCount();
    for (size_t i = 0; i < n; ++i) {
        Running* r = m_running[i].get();
        if (r->stopped || r->resuming || !r->handle) continue;
        // Skipping before Ready also keeps a wait begun this frame from being charged this frame's
        // time. Wake-ups from Finish bypass this check.
        if (r->lastStepFrame == frame) continue;  // at most one scheduled step per frame
        if (Ready(*r)) Step(i);
    }
    --m_depth;
    if (m_depth == 0) Compact();
}

void CoDelegator::Compact() {
    std::erase_if(m_running,
                  [](const std::unique_ptr<Running>& r) { return r->stopped && !r->resuming; });
}

}  // namespace game
