#pragma once
// Weak handles: every reference kept across frames goes through one of these,
// so a destroyed object or component reads as empty instead of dangling.

#include <memory>

namespace wh {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const std::shared_ptr<T>& p) : ptr_(p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : ptr_(other.weak()) {}

    // Returns the target or nullptr. The pointer is valid until the end of the
    // current frame at the earliest (destruction is deferred), never longer.
    T* get() const { return ptr_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !ptr_.expired(); }
    bool empty() const { return ptr_.expired(); }
    void reset() { ptr_.reset(); }

    const std::weak_ptr<T>& weak() const { return ptr_; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace wh
