#pragma once
// Object identity and checked weak handles.
//
// Every engine object (game object, component, transform) holds a slot of the object table
// while it exists. A handle names the slot by index and generation; freeing the object bumps the
// slot's generation, so every handle to it tests false from then on, and a reused slot cannot
// revive them. Handles are plain integers: copying one costs nothing and is safe on any thread
// (checking one is main-thread work, like everything touching objects; debug and sanitizer
// builds assert it). Objects need no engine to be in the table, so tests can build components on
// their own.
//
// A Ref<T> is such a handle plus the typed pointer it was made from. Once the object is freed at
// the end of the frame in which it was destroyed, the Ref tests false and any use of it throws
// MissingObject. The frame loop catches MissingObject (and every other exception thrown by a
// callback), logs it naming the component and callback, and carries on.
//
// Handles print as "<Class>#<index>:<generation>" ("GameManager#12:3"), "null" when unset.
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Rules.h"

namespace ty {

class Object;

// Readable class name of a type: demangled, without its namespace ("GameObject", "Truck").
std::string ReadableTypeName(const std::type_info& t);

class MissingObject : public std::runtime_error {
public:
    explicit MissingObject(const std::string& what) : std::runtime_error(what) {}
};

namespace detail {
// One entry of the object table. `generation` changes when the object is freed.
struct ObjectSlot {
    Object* object;
    uint32_t generation;
    uint32_t nextFree;
};
// The table: grows, never shrinks and is never freed, so objects outliving static teardown
// (static single instances) can still leave it.
struct ObjectTable {
    ObjectSlot* slots = nullptr;
    uint32_t size = 0;
    uint32_t capacity = 0;
    uint32_t freeHead = UINT32_MAX;
    uint32_t live = 0;
};
inline ObjectTable g_objects;
}  // namespace detail

// An untyped handle to an engine object.
class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

    bool IsAlive() const {
        TY_RULE(detail::OnMainThread(), "a handle is checked on the main thread only");
        const detail::ObjectTable& t = detail::g_objects;
        return generation_ != 0 && index_ < t.size && t.slots[index_].generation == generation_;
    }
    // The object while it exists, else nullptr.
    Object* Resolve() const { return IsAlive() ? detail::g_objects.slots[index_].object : nullptr; }
    uint32_t index() const { return index_; }
    uint32_t generation() const { return generation_; }  // 0: the null handle
    bool operator==(const ObjectHandle&) const = default;
    // "#12:3", "null" for the null handle.
    std::string ToString() const;

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // This object's entry in the object table.
    ObjectHandle handle() const { return handle_; }
    // True once Destroy has been requested; the object is freed at the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }
    // Objects in the table (a leak check for tests).
    static uint32_t LiveCount() { return detail::g_objects.live; }

protected:
    bool destroyRequested_ = false;
    friend class Engine;
    friend class GameObject;

private:
    ObjectHandle handle_;
};

namespace detail {
std::string DescribeHandle(const std::type_info& staticType, const Object* alive, const ObjectHandle& h);
}

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) { if (p) handle_ = static_cast<const Object*>(p)->handle(); }
    Ref(T& r) : Ref(&r) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.RawUnchecked()), handle_(o.handle()) {}

    // Live: the object exists and has not been freed. (Unity-style: destroyed objects read as
    // null only after the end-of-frame flush.)
    bool IsAlive() const { return ptr_ != nullptr && handle_.IsAlive(); }
    explicit operator bool() const { return IsAlive(); }

    T* Get() const {
        if (!IsAlive()) Missing();
        return ptr_;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // nullptr when dead; never throws.
    T* TryGet() const { return IsAlive() ? ptr_ : nullptr; }
    T* RawUnchecked() const { return ptr_; }
    ObjectHandle handle() const { return handle_; }

    bool operator==(const Ref& o) const { return TryGet() == o.TryGet(); }
    bool operator==(std::nullptr_t) const { return !IsAlive(); }

    template <class U>
    Ref<U> As() const {
        Ref<U> r;
        if (auto* p = dynamic_cast<U*>(TryGet())) r = Ref<U>(p);
        return r;
    }

    // "Truck#12:3": the object's own class while it lives, else T; "null" when unset.
    std::string ToString() const {
        if (!ptr_) return "null";
        return detail::DescribeHandle(typeid(T), TryGet(), handle_);
    }

private:
    [[noreturn]] void Missing() const {
        if (!ptr_) throw MissingObject("the object of type " + ReadableTypeName(typeid(T)) + " is not set");
        throw MissingObject("the object " + ToString() + " has been destroyed");
    }
    T* ptr_ = nullptr;
    ObjectHandle handle_;
};

template <class T>
std::ostream& operator<<(std::ostream& os, const Ref<T>& r) { return os << r.ToString(); }

}  // namespace ty
