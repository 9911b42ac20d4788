// The inspector registry and the non-template helpers of the field codecs.
#include "platform/core/Inspector.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <map>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace ty {

namespace {

struct Registry {
    // Ordered by name, so ClassNames comes out sorted. Map nodes do not move on insertion, so
    // pointers handed out by Find survive later registrations.
    std::map<std::string, ClassInfo> byName;
    // Holds the class name rather than a pointer, so a lookup by type takes a second step through
    // byName.
    std::unordered_map<std::type_index, std::string> byType;
};

// Function-local: classes register during static initialisation, in any file order.
Registry& Reg() {
    static Registry r;
    return r;
}

const char* ArgKindText(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "an int argument";
        case ArgKind::String: return "a string argument";
        case ArgKind::Bool: return "a bool argument";
    }
    return "?";
}

ArgKind KindOf(const OpArg& a) {
    // The cases follow the order of the alternatives in OpArg: 0 is the empty state, 1 int, 2
    // string, 3 bool. Reordering the variant means changing this switch.
    switch (a.index()) {
        case 1: return ArgKind::Int;
        case 2: return ArgKind::String;
        case 3: return ArgKind::Bool;
        default: return ArgKind::None;
    }
}


// The casts to unsigned char matter because isspace is undefined for negative char values, which
// non-ASCII bytes can be. A text of blanks only gives an empty string.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

}  // namespace

// --- ClassInfo ---

const OpInfo* ClassInfo::FindOp(const std::string& n) const {
    for (const auto& op : ops)
        if (op.name == n) return &op;
    return nullptr;
}

const FieldInfo* ClassInfo::FindField(const std::string& n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// --- Inspector ---

void Inspector::Register(ClassInfo info) {
    // Copied first because the assignment evaluates its right side before the subscript, so
    // info.name would already be moved from. Registering a name again replaces the earlier table.
    std::string name = info.name;
    Reg().byName[name] = std::move(info);
}

const ClassInfo* Inspector::Find(const std::string& className) {
    auto it = Reg().byName.find(className);
    return it == Reg().byName.end() ? nullptr : &it->second;
}

std::vector<std::string> Inspector::ClassNames() {
    std::vector<std::string> out;
    for (const auto& [name, info] : Reg().byName) out.push_back(name);
    return out;
}

Component* Inspector::Resolve(const std::string& className) {
    const ClassInfo* info = Find(className);
    if (!info) return nullptr;
    // The registered instance wins even when its object is inactive; the active check applies only
    // to the scene search below.
    if (info->instance)
        if (Component* c = info->instance()) return c;
    if (!Engine::HasCurrent() || !info->getComponent) return nullptr;
    for (Scene* s : Engine::Current().LoadedScenes())
        for (const auto& go : s->objects())
            if (go->activeInHierarchy() && !go->IsDestroyRequested())
                if (Component* c = info->getComponent(*go)) return c;
    return nullptr;
}

const OpInfo* Inspector::FindOp(const Component& c, const std::string& op, const OpArg& arg, std::string& error) {
    const ClassInfo* info = InfoOf(c);
    if (!info) {
        error = "class " + c.ClassName() + " has no inspector table";
        return nullptr;
    }
    const OpInfo* o = info->FindOp(op);
    if (!o) {
        error = info->name + " has no operation '" + op + "'";
        return nullptr;
    }
    // Kinds must match exactly: an int 1 is refused for a bool operation. This check also keeps
    // the std::get in the stored callables from throwing.
    if (KindOf(arg) != o->arg) {
        error = info->name + "." + op + " takes " + ArgKindText(o->arg) + ", given " +
                ArgKindText(KindOf(arg));
        return nullptr;
    }
    return o;
}

// The operation ran even if it threw: that is logged like any callback, not refused.
void Inspector::Invoke(Component& c, const OpInfo& o, const OpArg& arg) {
    // With an engine running, the call goes through its SafeCall; without one, the code below does
    // the catching and logging itself.
    if (Engine::HasCurrent()) {
        Engine::Current().SafeCall(c, o.name.c_str(), [&] { o.invoke(c, arg); });
        return;
    }
    const ClassInfo* info = InfoOf(c);
    const std::string label = (info ? info->name : c.ClassName()) + "." + o.name;
    try {
        o.invoke(c, arg);
    } catch (const std::exception& e) {
        Log::Error(label + ": " + e.what());
    } catch (...) {
        Log::Error(label + ": unknown exception");
    }
}

bool Inspector::Call(Component& c, const std::string& op, const OpArg& arg, std::string& error) {
    const OpInfo* o = FindOp(c, op, arg, error);
    if (!o) return false;
    Invoke(c, *o, arg);
    return true;
}

const ClassInfo* Inspector::InfoOf(const Component& c) {
    auto& reg = Reg();
    // typeid on the reference yields the dynamic type, matched exactly: a class derived from a
    // registered one is not found through its base here.
    auto t = reg.byType.find(std::type_index(typeid(c)));
    if (t != reg.byType.end()) return Find(t->second);
    // Tables registered without a type (by hand) are found by the class name.
    std::string name = c.ClassName();
    if (const ClassInfo* info = Find(name)) return info;
    // Retries without the namespace: for "game::ui::Panel" the last "::" is at 8, so the text from
    // 10 on, "Panel", is looked up.
    if (auto colon = name.rfind("::"); colon != std::string::npos) return Find(name.substr(colon + 2));
    return nullptr;
}

// --- codec helpers ---

namespace detail {

void RegisterInspectorType(std::type_index type, const std::string& className) {
    Reg().byType[type] = className;
}

GameObject* FindObjectForInspector(const std::string& name) {
    return Engine::HasCurrent() ? Engine::Current().FindObjectByName(name) : nullptr;
}

std::string FloatText(float v) { return ty::FloatText(v); }

std::string DoubleText(double v) { return ty::DoubleText(v); }

bool ParseFloat(const std::string& t, float& out) { return ParseWhole(t, out); }
bool ParseDouble(const std::string& t, double& out) { return ParseWhole(t, out); }
bool ParseLongLong(const std::string& t, long long& out) { return ParseWhole(t, out); }
bool ParseUnsignedLongLong(const std::string& t, unsigned long long& out) {
    return ParseWhole(t, out);
}

bool SplitArrayText(const std::string& text, std::vector<std::string>& items) {
    const std::string t = Trim(text);
    items.clear();
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    const std::string inner = t.substr(1, t.size() - 2);
    // "[]" and "[ ]" are valid empty arrays; without this test the loop would yield one empty
    // entry.
    if (Trim(inner).empty()) return true;
    size_t start = 0;
    int depth = 0;
    for (size_t i = 0; i <= inner.size(); ++i) {
        // One step past the end counts as a comma, which flushes the last entry. For "[a, [b, c]]"
        // the comma after a splits at depth 0, the one after b is skipped at depth 1, and the
        // result is "a" and "[b, c]".
        const char c = i < inner.size() ? inner[i] : ',';
        if (c == '[') ++depth;
        else if (c == ']') --depth;
        else if (c == ',' && depth == 0) {
            items.push_back(Trim(inner.substr(start, i - start)));
            start = i + 1;
        }
    }
    // An unclosed inner bracket leaves depth above zero and fails the parse, though items may
    // already hold some entries.
    return depth == 0;
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!cur.empty()) out.push_back(std::move(cur));
            // A moved-from string has unspecified content, so it is cleared before the next word
            // is collected.
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

}  // namespace detail

}  // namespace ty
