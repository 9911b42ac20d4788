#pragma once
// Object identity and checked weak handles.
//
// Every engine object (game object, component, transform) carries a life token. A Ref<T> keeps
// a raw pointer plus a weak reference to that token: once the object is freed at the end of the
// frame in which it was destroyed, the Ref tests false and any use of it throws MissingObject.
// The frame loop catches MissingObject (and every other exception thrown by a callback), logs it
// naming the component and callback, and carries on.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace ty {

// Readable class name of a type: demangled, without its namespace ("GameObject", "Truck").
std::string ReadableTypeName(const std::type_info& t);

class MissingObject : public std::runtime_error {
public:
    explicit MissingObject(const std::string& what) : std::runtime_error(what) {}
};

class Object {
public:
    Object() : token_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // The token shared by every handle to this object; transforms share their owner's.
    const std::shared_ptr<char>& LifeToken() const { return token_; }
    // True once Destroy has been requested; the object is freed at the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

protected:
    void ShareLifeToken(const Object& owner) { token_ = owner.token_; }
    bool destroyRequested_ = false;
    friend class Engine;
    friend class GameObject;

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) { if (p) token_ = static_cast<const Object*>(p)->LifeToken(); }
    Ref(T& r) : Ref(&r) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.RawUnchecked()), token_(o.Token()) {}

    // Live: the object exists and has not been freed. (Unity-style: destroyed objects read as
    // null only after the end-of-frame flush.)
    bool IsAlive() const { return ptr_ != nullptr && !token_.expired(); }
    explicit operator bool() const { return IsAlive(); }

    T* Get() const {
        if (!IsAlive()) throw MissingObject("the object of type " + TypeName() +
                                            (ptr_ ? " has been destroyed" : " is not set"));
        return ptr_;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // nullptr when dead; never throws.
    T* TryGet() const { return IsAlive() ? ptr_ : nullptr; }
    T* RawUnchecked() const { return ptr_; }
    const std::weak_ptr<char>& Token() const { return token_; }

    bool operator==(const Ref& o) const { return TryGet() == o.TryGet(); }
    bool operator==(std::nullptr_t) const { return !IsAlive(); }

    template <class U>
    Ref<U> As() const {
        Ref<U> r;
        if (auto* p = dynamic_cast<U*>(TryGet())) r = Ref<U>(p);
        return r;
    }

private:
    static std::string TypeName() { return ReadableTypeName(typeid(T)); }
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace ty
