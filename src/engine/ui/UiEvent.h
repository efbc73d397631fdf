// A list of listeners that a widget calls: a button's click, a scroll view's movement.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Game code attaches its handlers in code (the widgets are found by path at set-up), and a
// popup set up again must be able to drop what it attached before: AddListener returns a
// number for RemoveListener, and RemoveAllListeners clears the lot. Listeners run in the order
// they were added; one may add or remove listeners while running, which takes effect at the
// next Invoke.
template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) {
        listeners_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& [id, fn] : snapshot)
            if (fn) fn(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

}  // namespace engine
