/*
 * Keeps the table through which handles detect freed objects. The constructor takes a slot from
 * the free list, or appends one, and stores its index and generation in the object's handle. The
 * destructor raises the slot's generation, which makes every copy of that handle stale, then puts
 * the slot back on the list.
 */
#include "platform/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace ty {

namespace {
// Drops the namespace qualifiers of the outermost name, leaving template arguments alone
// ("ty::Ref<ty::Truck>" -> "Ref<ty::Truck>").
std::string StripNamespace(const std::string& full) {
    int depth = 0;
    size_t cut = 0;
    for (size_t i = 0; i + 1 < full.size(); ++i) {
        char ch = full[i];
        if (ch == '<' || ch == '(') ++depth;
        else if (ch == '>' || ch == ')') --depth;
        else if (depth == 0 && ch == ':' && full[i + 1] == ':') cut = i + 2;
    }
    return full.substr(cut);
}

constexpr uint32_t kNoSlot = UINT32_MAX;

void Grow(detail::ObjectTable& t) {
    if (t.capacity == kNoSlot) throw std::length_error("the object table is full");
    // Doubles from 1024, but past half of kNoSlot it goes straight to kNoSlot, as doubling could
    // overflow 32 bits. The highest index is then kNoSlot - 1, which leaves kNoSlot free to mark
    // the end of the list.
    const uint32_t capacity = t.capacity ? (t.capacity > kNoSlot / 2 ? kNoSlot : t.capacity * 2) : 1024;
    void* grown = std::realloc(t.slots, sizeof(detail::ObjectSlot) * capacity);
    // A failed realloc leaves the old block valid, so throwing before the table is touched keeps
    // existing slots usable.
    if (!grown) throw std::bad_alloc();
    t.slots = static_cast<detail::ObjectSlot*>(grown);
    t.capacity = capacity;
}
}  // namespace

std::string ReadableTypeName(const std::type_info& t) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status),
                                               std::free);
    if (status != 0 || !name) return t.name();
    return StripNamespace(name.get());
}

// Freed slots are reused last-freed first; their generation went up when they were freed.
Object::Object() {
    detail::ClaimMainThread();
    TY_RULE(detail::OnMainThread(), "objects are made on the main thread only");
    detail::ObjectTable& t = detail::g_objects;
    uint32_t i = t.freeHead;
    if (i != kNoSlot) {
        t.freeHead = t.slots[i].nextFree;
    } else {
        if (t.size == t.capacity) Grow(t);
        i = t.size++;
        // Starts at 1 because generation 0 means the null handle.
        t.slots[i].generation = 1;
    }
    t.slots[i].object = this;
    t.slots[i].nextFree = kNoSlot;
    ++t.live;
    handle_ = ObjectHandle(i, t.slots[i].generation);
}

Object::~Object() {
    TY_RULE(detail::OnMainThread(), "objects are freed on the main thread only");
    detail::ObjectTable& t = detail::g_objects;
    detail::ObjectSlot& s = t.slots[handle_.index()];
    s.object = nullptr;
    --t.live;
    // A slot whose generation would wrap round is retired, so no old handle can match again.
    if (++s.generation == 0) return;
    s.nextFree = t.freeHead;
    t.freeHead = handle_.index();
}

std::string ObjectHandle::ToString() const {
    if (generation_ == 0) return "null";
    return "#" + std::to_string(index_) + ":" + std::to_string(generation_);
}

namespace detail {
std::string DescribeHandle(const std::type_info& staticType, const Object* alive, const ObjectHandle& h) {
    return ReadableTypeName(alive ? typeid(*alive) : staticType) + h.ToString();
}
}  // namespace detail

}  // namespace ty
