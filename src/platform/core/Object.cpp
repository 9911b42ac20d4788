#include "platform/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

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
}  // namespace

std::string ReadableTypeName(const std::type_info& t) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status),
                                               std::free);
    if (status != 0 || !name) return t.name();
    return StripNamespace(name.get());
}

}  // namespace ty
