#pragma once
// A list of listeners invoked in the order they were added, like the event fields of UI toolkits
// (onClick, onValueChanged). Listeners added or removed while the event runs take effect from
// the next Invoke, except that a removed listener is not called any more.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace ty {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        int id = ++lastId_;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        // Iterate a snapshot so a listener may add or remove listeners safely.
        std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) {
            bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                          [&](const Entry& l) { return l.id == e.id; });
            if (stillThere && e.fn) e.fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

}  // namespace ty
