#pragma once
// The inspector table: every component class declares its public operations (no argument, int,
// string or bool) and its fields (values and scene-object references, arrays of them; static
// fields; private ones a test needs to read). UI bindings call operations through it, and the
// scenario runner uses it for `call`, `set`, `expect-field` and `Class.field[i]` targets.
//
// Declared next to the class, in its .cpp, at global scope (outside any namespace):
//
//   TY_REFLECT(GameManager) {
//       r.Instance(&GameManager::Instance);        // the static single instance, if any
//       r.Op("Pause", &GameManager::Pause);
//       r.Op("ChangeControles", &GameManager::ChangeControles);   // int argument
//       r.Field("timesFailed", &GameManager::timesFailed);
//       r.Field("lifeCoutnTruck", &GameManager::lifeCoutnTruck);  // std::vector<Ref<GameObject>>
//       r.Static("IsLevelComplete", &GameManager::IsLevelComplete);
//   }
//
// Private members are reachable when the class befriends ty::ClassBuilder<Class>: the block
// after TY_REFLECT is the body of ClassBuilder<Class>::Describe. Fields a base class declares
// can be registered too (&Class::baseField).
// Supported field types: bool, int (and enums), float, double, std::string, glm::vec2/3,
// Ref<GameObject>, Ref<Transform>, Ref<any Component>, and std::vector of each.
// Text forms: bool "true"/"false"; ints decimal; floats shortest round-trip ("0.5", "1000");
// vectors "x y z"; references the object's name or "null"; arrays "[a, b]".
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ty {

using OpArg = std::variant<std::monostate, int, std::string, bool>;
enum class ArgKind { None, Int, String, Bool };

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> invoke;
};

struct FieldInfo {
    std::string name;
    bool isStatic = false;
    bool isArray = false;
    bool isReference = false;  // refers to scene objects
    // Value as text (arrays: "[a, b]"). `self` is ignored for static fields.
    std::function<std::string(Component* self)> getText;
    // Parses and stores; false with `error` set when the text does not fit the type.
    std::function<bool(Component* self, const std::string& text, std::string& error)> setText;
    // Number of entries of an array field.
    std::function<int(Component* self)> length;
    // The scene object a reference field (entry `index`, -1 when not an array) points at, or
    // nullptr when unset or dead.
    std::function<GameObject*(Component* self, int index)> resolve;
    // The handle such a reference holds, printed ("Truck#12:3", "null" when unset).
    std::function<std::string(Component* self, int index)> handleText;
};

struct ClassInfo {
    std::string name;
    std::function<Component*(GameObject&)> getComponent;  // first such component on an object
    std::function<Component*()> instance;                 // live registered instance or nullptr
    std::vector<OpInfo> ops;
    std::vector<FieldInfo> fields;
    const OpInfo* FindOp(const std::string& n) const;
    const FieldInfo* FindField(const std::string& n) const;
};

class Inspector {
public:
    static void Register(ClassInfo info);
    static const ClassInfo* Find(const std::string& className);
    static std::vector<std::string> ClassNames();
    // The registered instance of the class, or else the first such component on an active
    // object of the loaded scenes; nullptr when there is none.
    static Component* Resolve(const std::string& className);
    // Calls an operation by name; false with `error` when the class, operation or argument kind
    // does not fit. Exceptions from the operation are caught and logged like callbacks.
    static bool Call(Component& c, const std::string& op, const OpArg& arg, std::string& error);
    // The operation Call would run, or nullptr with `error` naming the class and the operation
    // (bindings look theirs up once, when their scene is built).
    static const OpInfo* FindOp(const Component& c, const std::string& op, const OpArg& arg, std::string& error);
    // Runs a looked-up operation, catching and logging what it throws.
    static void Invoke(Component& c, const OpInfo& op, const OpArg& arg);
    // The class info of a component's own dynamic type, if registered.
    static const ClassInfo* InfoOf(const Component& c);
};

// Converts field values to and from text; specialised for the supported field types.
template <class F, class Enable = void>
struct FieldCodec;  // specialisations in InspectorImpl.h

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(const char* name);
    ClassBuilder& Instance(Ref<T>* staticInstance);
    ClassBuilder& Op(const char* name, void (T::*m)());
    ClassBuilder& Op(const char* name, void (T::*m)(int));
    ClassBuilder& Op(const char* name, void (T::*m)(std::string));
    ClassBuilder& Op(const char* name, void (T::*m)(const std::string&));
    ClassBuilder& Op(const char* name, void (T::*m)(bool));
    template <class F>
    ClassBuilder& Field(const char* name, F T::*member);
    template <class F, class B>
        requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>)
    ClassBuilder& Field(const char* name, F B::*member) {
        return Field<F>(name, static_cast<F T::*>(member));
    }
    template <class F>
    ClassBuilder& Static(const char* name, F* staticMember);
    // A value read and written through functions: a name kept for a value another object owns.
    template <class V>
    ClassBuilder& Property(const char* name, std::function<V(T&)> get, std::function<void(T&, V)> set);
    template <class V>
    ClassBuilder& StaticProperty(const char* name, std::function<V()> get, std::function<void(V)> set);
    // Registers the collected table.
    void Commit();
    // The table of T, written by TY_REFLECT(T) as an explicit specialisation.
    static void Describe(ClassBuilder& r);

private:
    ClassInfo info_;
};

}  // namespace ty

#include "platform/core/InspectorImpl.h"

// A member of ClassBuilder<Class>, so the classes that befriend it open their private fields.
#define TY_REFLECT(Class)                                                                 \
    template <>                                                                           \
    void ::ty::ClassBuilder<Class>::Describe(::ty::ClassBuilder<Class>& r);               \
    [[maybe_unused]] static const bool tyReflected_##Class = [] {                         \
        ::ty::ClassBuilder<Class> b(#Class);                                              \
        ::ty::ClassBuilder<Class>::Describe(b);                                           \
        b.Commit();                                                                       \
        return true;                                                                      \
    }();                                                                                  \
    template <>                                                                           \
    void ::ty::ClassBuilder<Class>::Describe(::ty::ClassBuilder<Class>& r)
