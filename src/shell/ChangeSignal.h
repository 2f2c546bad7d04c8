// The change signal of a settings model: whoever shows or uses the model's values (its window,
// the recompute hub) listens; the model emits after its values changed. A listener is removed
// by the number Listen gave it (a window that goes removes its own).
#pragma once

#include <functional>
#include <map>

namespace qor::shell {

template <class... Args> class ChangeSignal {
public:
    using Listener = std::function<void(Args...)>;
    int Listen(Listener l) {
        listeners_[++last_] = std::move(l);
        return last_;
    }
    void Unlisten(int id) { listeners_.erase(id); }
    // Every listener in the order they came; one that removes itself or another on the way is
    // safe (the map is walked by key).
    void Emit(Args... args) const {
        for (auto it = listeners_.begin(); it != listeners_.end();) {
            const int id = it->first;
            const Listener l = it->second;
            if (l) l(args...);
            it = listeners_.upper_bound(id);
        }
    }

private:
    std::map<int, Listener> listeners_;
    int last_ = 0;
};

} // namespace qor::shell
