/*
 * Turns C++ component classes into run-time tables of named fields and operations that can be read
 * and set as text. The builder wraps member pointers in closures, and a codec chosen at compile
 * time from the member's type does the converting. A closure for an instance member receives a
 * Component, narrows it to the registered class through SelfAs, then touches the member. A failed
 * parse returns false with an error text, while a component of the wrong class throws. Commit must
 * come last, because it moves the collected table into the Inspector.
 */
#pragma once
// Template bodies of the inspector table (included by Inspector.h):
//   [codecs]   FieldCodec specialisations: text form, parsing and scene-object resolution of
//              each supported field type
//   [builder]  ClassBuilder members, which turn member pointers into FieldInfo / OpInfo
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace ty {

namespace detail {

// Remembers the C++ type of a registered class, so InfoOf finds its table from an instance.
void RegisterInspectorType(std::type_index type, const std::string& className);
// The object of this name in the loaded scenes (active ones first), or nullptr.
GameObject* FindObjectForInspector(const std::string& name);

// Shortest text that reads back to the same value: "0.5", "300", "0.001".
std::string FloatText(float v);
std::string DoubleText(double v);
// Whole-text parses; false on any junk.
bool ParseFloat(const std::string& t, float& out);
bool ParseDouble(const std::string& t, double& out);
bool ParseLongLong(const std::string& t, long long& out);
bool ParseUnsignedLongLong(const std::string& t, unsigned long long& out);
// Splits "[a, b]" into its entries at top-level commas; false when not bracketed.
bool SplitArrayText(const std::string& text, std::vector<std::string>& items);
// Splits on blanks.
std::vector<std::string> SplitWords(const std::string& text);

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

// Engine objects that know the game object they belong to (components, transforms, widgets).
template <class T, class = void>
struct HasGameObject : std::false_type {};
// Chosen only when gameObject() can be called on a const T and its result converts to const
// GameObject&. A type without that call falls back to the false case above instead of failing to
// compile, so the Ref codec can test the trait in its enable_if.
template <class T>
struct HasGameObject<T, std::void_t<decltype(std::declval<const T&>().gameObject())>>
    : std::is_convertible<decltype(std::declval<const T&>().gameObject()), const GameObject&> {};

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// [codecs] Each codec offers ToText and FromText (the error completes "<Class>.<field> ...");
// reference codecs also Resolve to the scene object they point at.

template <>
struct FieldCodec<bool> {
    static constexpr bool isReference = false;
    static std::string ToText(bool v) { return v ? "true" : "false"; }
    static bool FromText(const std::string& t, bool& out, std::string& error) {
        // Reading is wider than writing: 1 and 0 are accepted, but the value prints back as true
        // or false. The match is exact, so "True" is refused.
        if (t == "true" || t == "1") out = true;
        else if (t == "false" || t == "0") out = false;
        else {
            error = "expects true or false, got '" + t + "'";
            return false;
        }
        return true;
    }
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static constexpr bool isReference = false;
    static std::string ToText(I v) { return std::to_string(v); }
    static bool FromText(const std::string& t, I& out, std::string& error) {
        bool ok;
        if constexpr (std::is_signed_v<I>) {
            long long v = 0;
            ok = detail::ParseLongLong(t, v) && v >= std::numeric_limits<I>::min() &&
                 v <= std::numeric_limits<I>::max();
            if (ok) out = static_cast<I>(v);
        } else {
            unsigned long long v = 0;
            ok = detail::ParseUnsignedLongLong(t, v) && v <= std::numeric_limits<I>::max();
            if (ok) out = static_cast<I>(v);
        }
        if (!ok) error = "expects an int, got '" + t + "'";
        return ok;
    }
};

// Enums read and write as their number.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static constexpr bool isReference = false;
    static std::string ToText(E v) { return FieldCodec<U>::ToText(static_cast<U>(v)); }
    // Parsing goes through the underlying type, so a number outside its range is refused. A number
    // that fits is accepted whether or not an enumerator has that value, and enumerator names are
    // not understood.
    static bool FromText(const std::string& t, E& out, std::string& error) {
        U u{};
        if (!FieldCodec<U>::FromText(t, u, error)) return false;
        out = static_cast<E>(u);
        return true;
    }
};

template <>
struct FieldCodec<float> {
    static constexpr bool isReference = false;
    static std::string ToText(float v) { return detail::FloatText(v); }
    static bool FromText(const std::string& t, float& out, std::string& error) {
        if (detail::ParseFloat(t, out)) return true;
        error = "expects a number, got '" + t + "'";
        return false;
    }
};

template <>
struct FieldCodec<double> {
    static constexpr bool isReference = false;
    static std::string ToText(double v) { return detail::DoubleText(v); }
    static bool FromText(const std::string& t, double& out, std::string& error) {
        if (detail::ParseDouble(t, out)) return true;
        error = "expects a number, got '" + t + "'";
        return false;
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr bool isReference = false;
    static std::string ToText(const std::string& v) { return v; }
    static bool FromText(const std::string& t, std::string& out, std::string&) {
        out = t;
        return true;
    }
};

// glm::vec2 / vec3 as "x y" / "x y z".
template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>, std::enable_if_t<(N == 2 || N == 3)>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static constexpr bool isReference = false;
    static std::string ToText(const V& v) {
        std::string s;
        for (glm::length_t i = 0; i < N; ++i) {
            if (i) s += ' ';
            s += detail::FloatText(v[i]);
        }
        return s;
    }
    static bool FromText(const std::string& t, V& out, std::string& error) {
        // The word count is checked before any indexing: "1 2" for a vec3 gives two words, so ok
        // starts false and the loop never runs. Components are parsed into a local, so a bad third
        // number cannot leave out half changed.
        const auto words = detail::SplitWords(t);
        bool ok = words.size() == static_cast<size_t>(N);
        V v{};
        for (glm::length_t i = 0; ok && i < N; ++i)
            ok = detail::ParseFloat(words[static_cast<size_t>(i)], v[i]);
        if (!ok) {
            error = std::string("expects ") + (N == 2 ? "\"x y\"" : "\"x y z\"") + ", got '" + t + "'";
            return false;
        }
        out = v;
        return true;
    }
};

// References print the object's name, or "null" when unset or gone; from text they look the
// object up by name in the loaded scenes.
template <>
struct FieldCodec<Ref<GameObject>> {
    static constexpr bool isReference = true;
    static GameObject* Resolve(const Ref<GameObject>& r) { return r.TryGet(); }
    static std::string Handle(const Ref<GameObject>& r) { return r.ToString(); }
    static std::string ToText(const Ref<GameObject>& r) {
        GameObject* go = Resolve(r);
        return go ? go->name() : "null";
    }
    static bool FromText(const std::string& t, Ref<GameObject>& out, std::string& error) {
        // Tested before the lookup, so this text clears the reference even if an object bears that
        // name. A name that is not found is an error and leaves out unchanged.
        if (t == "null") {
            out = nullptr;
            return true;
        }
        GameObject* go = detail::FindObjectForInspector(t);
        if (!go) {
            error = "expects an object name or null, and there is no object named '" + t + "'";
            return false;
        }
        out = Ref<GameObject>(go);
        return true;
    }
};

// Ref to any engine object that belongs to a game object: Transform, every Component
// (widgets included), found by the detection idiom so new kinds need no codec of their own.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T> &&
                                           !std::is_same_v<T, GameObject> &&
                                           detail::HasGameObject<T>::value>> {
    static constexpr bool isReference = true;
    static std::string Handle(const Ref<T>& r) { return r.ToString(); }
    // gameObject() may return a const or a non-const reference, depending on T. Converting to
    // const first accepts both, and the const_cast then gives the same pointer type as the
    // GameObject codec.
    static GameObject* Resolve(const Ref<T>& r) {
        T* p = r.TryGet();
        return p ? &const_cast<GameObject&>(static_cast<const GameObject&>(p->gameObject()))
                 : nullptr;
    }
    static std::string ToText(const Ref<T>& r) {
        GameObject* go = Resolve(r);
        return go ? go->name() : "null";
    }
    // The text names the owning game object, not the component: "Door" means the T on the object
    // called Door. The lookup comes first, so an unknown name is reported before the kind of T
    // matters.
    static bool FromText(const std::string& t, Ref<T>& out, std::string& error) {
        if (t == "null") {
            out = nullptr;
            return true;
        }
        GameObject* go = detail::FindObjectForInspector(t);
        if (!go) {
            error = "expects an object name or null, and there is no object named '" + t + "'";
            return false;
        }
        if constexpr (std::is_same_v<T, Transform>) {
            out = Ref<Transform>(&go->transform());
            return true;
        } else if constexpr (std::is_base_of_v<Component, T>) {
            T* c = go->GetComponent<T>();
            if (!c) {
                error = "refers to a component, and object '" + t + "' has none of that type";
                return false;
            }
            out = Ref<T>(c);
            return true;
        } else {
            // T has a game object but is neither Transform nor a Component, so there is no general
            // way from the object back to it. Such a field can still be printed and resolved.
            error = "cannot be set from text";
            return false;
        }
    }
};

// Arrays print "[a, b]". Arrays of texts cannot be parsed back unambiguously and are refused.
template <class E, class A>
struct FieldCodec<std::vector<E, A>> {
    using Item = FieldCodec<E>;
    static constexpr bool isReference = Item::isReference;
    static std::string ToText(const std::vector<E, A>& v) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) s += ", ";
            s += Item::ToText(v[i]);
        }
        return s + "]";
    }
    static bool FromText(const std::string& t, std::vector<E, A>& out, std::string& error) {
        if constexpr (std::is_same_v<E, std::string>) {
            (void)t;
            (void)out;
            error = "is an array of texts and cannot be set from text";
            return false;
        } else {
            std::vector<std::string> items;
            if (!detail::SplitArrayText(t, items)) {
                error = "is an array: expects \"[a, b, ...]\", got '" + t + "'";
                return false;
            }
            // Entries are collected in a new vector that replaces out only after the last one
            // parses, so one bad entry leaves the old array whole. Entries count from 0: a bad
            // second int is reported as "entry 1 expects an int, got ...".
            std::vector<E, A> v(items.size());
            for (size_t i = 0; i < items.size(); ++i) {
                E e{};
                std::string itemError;
                if (!Item::FromText(items[i], e, itemError)) {
                    error = "entry " + std::to_string(i) + " " + itemError;
                    return false;
                }
                v[i] = std::move(e);
            }
            out = std::move(v);
            return true;
        }
    }
};

namespace detail {

// Finds the scene object behind a reference field, or behind one element of an array of
// references. The branches must be if constexpr: value codecs have no Resolve, and a plain if
// would still compile the call.
template <class F>
GameObject* ResolveField(const F& v, int index) {
    if constexpr (!FieldCodec<F>::isReference) {
        (void)v;
        (void)index;
        return nullptr;
    } else if constexpr (IsVector<F>::value) {
        // An index outside the array is an ordinary miss, not an error: with two elements, -1 and
        // 2 both give nullptr.
        if (index < 0 || static_cast<size_t>(index) >= v.size()) return nullptr;
        return FieldCodec<typename F::value_type>::Resolve(v[static_cast<size_t>(index)]);
    } else {
        (void)index;
        return FieldCodec<F>::Resolve(v);
    }
}

// Takes the same path as ResolveField but returns the text of the Ref itself instead of looking up
// the object. Non-reference fields and indexes outside the array give "null".
template <class F>
std::string HandleOfField(const F& v, int index) {
    if constexpr (!FieldCodec<F>::isReference) {
        (void)v;
        (void)index;
        return "null";
    } else if constexpr (IsVector<F>::value) {
        if (index < 0 || static_cast<size_t>(index) >= v.size()) return "null";
        return FieldCodec<typename F::value_type>::Handle(v[static_cast<size_t>(index)]);
    } else {
        (void)index;
        return FieldCodec<F>::Handle(v);
    }
}

// Zero means either an empty array or a single value; FieldInfo::isArray tells the two apart.
template <class F>
int LengthOf(const F& v) {
    if constexpr (IsVector<F>::value) return static_cast<int>(v.size());
    else {
        (void)v;
        return 0;
    }
}

// The component as the registered class; a mismatch is a caller's bug, reported clearly.
template <class T>
T& SelfAs(Component* c, const std::string& className) {
    // dynamic_cast also accepts classes derived from T, so a table works on subclasses too. A null
    // or unrelated component ends in the exception below, so callers can use the returned
    // reference without a check.
    T* p = c ? dynamic_cast<T*>(c) : nullptr;
    if (!p)
        throw std::invalid_argument(c ? c->ClassName() + " is not a " + className
                                      : "no " + className + " instance given");
    return *p;
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// [builder]

template <class T>
ClassBuilder<T>::ClassBuilder(const char* name) {
    static_assert(std::is_base_of_v<Component, T>, "the inspector lists components only");
    info_.name = name;
    info_.getComponent = [](GameObject& go) -> Component* { return go.GetComponent<T>(); };
    info_.instance = []() -> Component* { return nullptr; };
}

// Keeps the address of the static Ref and reads it at each call, so the table follows the instance
// as it changes. The Ref must therefore outlive the table.
template <class T>
ClassBuilder<T>& ClassBuilder<T>::Instance(Ref<T>* staticInstance) {
    info_.instance = [staticInstance]() -> Component* { return staticInstance->TryGet(); };
    return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::Op(const char* name, void (T::*m)()) {
    // Copied by value into the closure, because the closure outlives this builder and Commit moves
    // info_ away. The name serves only SelfAs's error text.
    std::string cls = info_.name;
    info_.ops.push_back({name, ArgKind::None, [m, cls](Component& c, const OpArg&) {
                             (detail::SelfAs<T>(&c, cls).*m)();
                         }});
    return *this;
}

// The ArgKind stored here and the type given to std::get must agree: the kind tells a caller what
// to pass, and std::get throws when the argument holds another type.
template <class T>
ClassBuilder<T>& ClassBuilder<T>::Op(const char* name, void (T::*m)(int)) {
    std::string cls = info_.name;
    info_.ops.push_back({name, ArgKind::Int, [m, cls](Component& c, const OpArg& a) {
                             (detail::SelfAs<T>(&c, cls).*m)(std::get<int>(a));
                         }});
    return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::Op(const char* name, void (T::*m)(std::string)) {
    std::string cls = info_.name;
    info_.ops.push_back({name, ArgKind::String, [m, cls](Component& c, const OpArg& a) {
                             (detail::SelfAs<T>(&c, cls).*m)(std::get<std::string>(a));
                         }});
    return *this;
}

// A separate overload, since a pointer to a method taking const std::string& does not convert to
// one taking std::string. Both register the same ArgKind, so callers see no difference.
template <class T>
ClassBuilder<T>& ClassBuilder<T>::Op(const char* name, void (T::*m)(const std::string&)) {
    std::string cls = info_.name;
    info_.ops.push_back({name, ArgKind::String, [m, cls](Component& c, const OpArg& a) {
                             (detail::SelfAs<T>(&c, cls).*m)(std::get<std::string>(a));
                         }});
    return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::Op(const char* name, void (T::*m)(bool)) {
    std::string cls = info_.name;
    info_.ops.push_back({name, ArgKind::Bool, [m, cls](Component& c, const OpArg& a) {
                             (detail::SelfAs<T>(&c, cls).*m)(std::get<bool>(a));
                         }});
    return *this;
}

// The closures hold the member pointer and the class name, not a component, so one entry serves
// all instances of T. The component arrives with each call, and a null one throws once the member
// is to be touched.
template <class T>
template <class F>
ClassBuilder<T>& ClassBuilder<T>::Field(const char* name, F T::*member) {
    using Codec = FieldCodec<F>;
    const std::string cls = info_.name;
    const std::string label = cls + "." + name;
    FieldInfo f;
    f.name = name;
    f.isStatic = false;
    f.isArray = detail::IsVector<F>::value;
    f.isReference = Codec::isReference;
    f.getText = [member, cls](Component* self) {
        return Codec::ToText(detail::SelfAs<T>(self, cls).*member);
    };
    f.setText = [member, cls, label](Component* self, const std::string& text, std::string& error) {
        // The text is parsed into a scratch value first, so a failed parse leaves the component
        // untouched, and bad text is reported before the component is checked. The label completes
        // the codec's phrase, as in "Door.speed expects a number, got 'x'".
        F v{};
        std::string why;
        if (!Codec::FromText(text, v, why)) {
            error = label + " " + why;
            return false;
        }
        detail::SelfAs<T>(self, cls).*member = std::move(v);
        return true;
    };
    f.length = [member, cls](Component* self) {
        return detail::LengthOf(detail::SelfAs<T>(self, cls).*member);
    };
    f.resolve = [member, cls](Component* self, int index) {
        return detail::ResolveField(detail::SelfAs<T>(self, cls).*member, index);
    };
    f.handleText = [member, cls](Component* self, int index) {
        return detail::HandleOfField(detail::SelfAs<T>(self, cls).*member, index);
    };
    info_.fields.push_back(std::move(f));
    return *this;
}

// Same shape as Field, but the closures hold the address of the static member and ignore the
// component argument, which may be null here. A write changes the value for the whole class.
template <class T>
template <class F>
ClassBuilder<T>& ClassBuilder<T>::Static(const char* name, F* staticMember) {
    using Codec = FieldCodec<F>;
    const std::string label = info_.name + "." + name;
    FieldInfo f;
    f.name = name;
    f.isStatic = true;
    f.isArray = detail::IsVector<F>::value;
    f.isReference = Codec::isReference;
    f.getText = [staticMember](Component*) { return Codec::ToText(*staticMember); };
    f.setText = [staticMember, label](Component*, const std::string& text, std::string& error) {
        F v{};
        std::string why;
        if (!Codec::FromText(text, v, why)) {
            error = label + " " + why;
            return false;
        }
        *staticMember = std::move(v);
        return true;
    };
    f.length = [staticMember](Component*) { return detail::LengthOf(*staticMember); };
    f.resolve = [staticMember](Component*, int index) {
        return detail::ResolveField(*staticMember, index);
    };
    f.handleText = [staticMember](Component*, int index) {
        return detail::HandleOfField(*staticMember, index);
    };
    info_.fields.push_back(std::move(f));
    return *this;
}

namespace detail {

// A field whose value is read and written through functions (no member behind it).
template <class V>
FieldInfo ValueField(const char* name, const std::string& label, bool isStatic,
                     std::function<V(Component*)> get, std::function<void(Component*, V)> set) {
    using Codec = FieldCodec<V>;
    // The closures below answer as for a single plain value: length 0, no object, handle "null".
    // Arrays and references would need real answers there, so both are refused at compile time.
    static_assert(!Codec::isReference && !IsVector<V>::value, "a property holds a plain value");
    FieldInfo f;
    f.name = name;
    f.isStatic = isStatic;
    f.getText = [get](Component* self) { return Codec::ToText(get(self)); };
    // The setter runs only when the text parses and gets a converted value. What it does with that
    // value is not checked, so one it clamps still counts as set.
    f.setText = [set, label](Component* self, const std::string& text, std::string& error) {
        V v{};
        std::string why;
        if (!Codec::FromText(text, v, why)) {
            error = label + " " + why;
            return false;
        }
        set(self, std::move(v));
        return true;
    };
    f.length = [](Component*) { return 0; };
    f.resolve = [](Component*, int) -> GameObject* { return nullptr; };
    f.handleText = [](Component*, int) { return std::string("null"); };
    return f;
}

}  // namespace detail

// Adapts functions on T& to the Component* signature of ValueField. The SelfAs check sits in these
// adapters, so a wrong component throws before get or set runs.
template <class T>
template <class V>
ClassBuilder<T>& ClassBuilder<T>::Property(const char* name, std::function<V(T&)> get,
                                           std::function<void(T&, V)> set) {
    const std::string cls = info_.name;
    info_.fields.push_back(detail::ValueField<V>(
        name, cls + "." + name, false, [get, cls](Component* self) { return get(detail::SelfAs<T>(self, cls)); },
        [set, cls](Component* self, V v) { set(detail::SelfAs<T>(self, cls), std::move(v)); }));
    return *this;
}

// The adapters drop the component argument, so get and set work without an instance.
template <class T>
template <class V>
ClassBuilder<T>& ClassBuilder<T>::StaticProperty(const char* name, std::function<V()> get,
                                                 std::function<void(V)> set) {
    info_.fields.push_back(detail::ValueField<V>(
        name, info_.name + "." + name, true, [get](Component*) { return get(); },
        [set](Component*, V v) { set(std::move(v)); }));
    return *this;
}

template <class T>
void ClassBuilder<T>::Commit() {
    // The name is read here before the next line moves info_ away, so the two calls cannot be
    // swapped. Afterwards the builder holds a moved-from table and must not be used again.
    detail::RegisterInspectorType(std::type_index(typeid(T)), info_.name);
    Inspector::Register(std::move(info_));
}

}  // namespace ty
