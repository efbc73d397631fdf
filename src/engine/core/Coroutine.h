// Waits written as straight-line code. A coroutine belongs to a component, runs on the main
// thread between frames, and is stopped when its owner's object is deactivated or the owner
// is destroyed.
//
//   Coroutine Blink() { co_await WaitForSeconds(0.5f); ...; co_await NextFrame(); }
//   StartCoroutine(Blink());
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/CoroutineCompat.h"

namespace engine {

class Component;
struct CoroutineRun;

class Coroutine {
public:
    struct promise_type {
        Coroutine get_return_object() {
            return Coroutine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Coroutine() = default;
    explicit Coroutine(coro::coroutine_handle<promise_type> h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Coroutine& operator=(Coroutine&& o) noexcept;
    Coroutine(const Coroutine&) = delete;
    ~Coroutine();

    // Hands the frame over to the scheduler (which then owns it).
    coro::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = nullptr;
        return h;
    }

    // Awaiting a coroutine runs it to its end inside the awaiting one.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(coro::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}

private:
    coro::coroutine_handle<promise_type> handle_ = nullptr;
};

// Awaitables. Each tells the scheduler when the waiting coroutine may go on.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

// Goes on in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

// Goes on at the end of this frame, after every update and tween.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

// Goes on in the first frame (checked once per frame) in which pred() holds.
//
//   auto loaded = [op] { return op.isDone(); };
//   co_await WaitUntil(loaded);
//
// The predicate must be a named object: g++ 12 destroys a capturing lambda written inside
// the co_await expression at a wrong address, so a temporary predicate does not compile.
// The awaitable copies the predicate to the scheduler and holds only a slot number.
struct WaitUntil {
    template <typename F>
    requires std::is_invocable_r_v<bool, F&>
    explicit WaitUntil(F& pred) : slot(Park(std::function<bool()>(pred))) {}
    template <typename F>
    requires(!std::is_lvalue_reference_v<F>) explicit WaitUntil(F&&) = delete;
    uint64_t slot;
    static uint64_t Park(std::function<bool()> pred);
    bool await_ready() const;
    void await_suspend(coro::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

// Identifies a started coroutine so it can be stopped; 0 is none.
using CoroutineId = uint64_t;

// Runs every started coroutine; the world calls it at fixed points of each frame.
class CoroutineScheduler {
public:
    static CoroutineId Start(Component* owner, Coroutine c);
    static void Stop(CoroutineId id);
    static void StopAll(const Component* owner);
    static bool IsRunning(CoroutineId id);
    static size_t Count();
    // Resumes the coroutines whose wait is over (frame waits, timed waits, predicates).
    static void StepFrame();
    // Resumes the coroutines waiting for the end of the frame.
    static void StepEndOfFrame();
    static void Clear();
};

}  // namespace engine
