// Build settings: one declared table of typed values, loaded from JSON and overridable by text.
#include "platform/core/Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/JsonRead.h"
#include "platform/core/FileRead.h"

namespace ty {

namespace {

// Function-local so that settings declared during static initialisation find it ready.
std::map<std::string, Settings::Value>& Table() {
    static std::map<std::string, Settings::Value> table;
    return table;
}

// Names the settings file must hold, with a value of their type.
// 1280, 0.5, -1: the shortest text that reads back as the number.
std::string NumberText(double d) {
    std::ostringstream out;
    out << d;
    return out.str();
}

// Kept apart from the values, because a required name has a range before the file has given it any
// value. Require and Declare each replace the whole entry, so declaring a name again without a
// range lifts its former limits.
std::map<std::string, Settings::Range>& Ranges() {
    static std::map<std::string, Settings::Range> ranges;
    return ranges;
}

// Empty when `v` is inside the range declared for `name`; else why it is refused.
std::string OutOfRange(const std::string& name, const Settings::Value& v) {
    auto it = Ranges().find(name);
    if (it == Ranges().end()) return "";
    const Settings::Range& r = it->second;
    if (const auto* text = std::get_if<std::string>(&v)) {
        // An empty word list means any text passes. Otherwise the match is exact, so case and
        // blanks count.
        if (r.words.empty() || std::find(r.words.begin(), r.words.end(), *text) != r.words.end()) return "";
        std::string list;
        for (const std::string& w : r.words) list += (list.empty() ? "" : ", ") + w;
        return "setting '" + name + "' must be one of " + list + ", not '" + *text + "'";
    }
    // Ints and floats share one check, since a double holds each int exactly. A bool has no range
    // and leaves through the last branch.
    double d = 0;
    if (const auto* i = std::get_if<int>(&v)) d = *i;
    else if (const auto* f = std::get_if<double>(&v)) d = *f;
    else return "";
    // Both ends belong to the interval and a missing end is open: with 0 to 1, the value 1 passes
    // and 1.5 is refused; with only a minimum of 0, 1.5 passes too.
    if ((!r.min || d >= *r.min) && (!r.max || d <= *r.max)) return "";
    return "setting '" + name + "' must be from " + NumberText(r.min.value_or(-INFINITY)) + " to " +
           NumberText(r.max.value_or(INFINITY)) + ", not " + NumberText(d);
}

// Only the type of each stored value matters; the value itself is never copied to the table. Until
// a load supplies it, a name that is only required is unknown to the getters and to Override.
std::map<std::string, Settings::Value>& Required() {
    static std::map<std::string, Settings::Value> required;
    return required;
}

// The numbers follow the order of the alternatives in Settings::Value. LoadText, Override and
// ToText rely on the same indices, so reordering the variant means changing all of them.
const char* TypeName(const Settings::Value& v) {
    switch (v.index()) {
        case 0: return "bool";
        case 1: return "int";
        case 2: return "float";
        default: return "string";
    }
}

std::string WithArticle(const char* type) { return std::string(type[0] == 'i' ? "an " : "a ") + type; }

// Whole-text parses: trailing or leading junk, blanks or a '+' sign make them fail.
bool ParseInt(const std::string& t, int& out) { return ParseWhole(t, out); }

bool ParseDouble(const std::string& t, double& out) { return ParseWhole(t, out) && std::isfinite(out); }

// The reference points into the table and stays good while other names are added, because map
// nodes do not move; Reset ends it.
const Settings::Value& Lookup(const std::string& name) {
    auto it = Table().find(name);
    if (it == Table().end()) throw std::logic_error("unknown setting '" + name + "'");
    return it->second;
}

// The package identifier is a setting; Application reports it to game code.
void Publish(const std::string& name, const Settings::Value& v) {
    // Loading, declaring and overriding all pass through here, which keeps Application in step
    // with the table. A value of another type under this name is not passed on.
    if (name == "package_id")
        if (auto* s = std::get_if<std::string>(&v)) Application::SetIdentifier(*s);
}

// Always throws, and being marked noreturn lets the getters end with this call and no return
// value.
[[noreturn]] void Mismatch(const std::string& name, const char* wanted, const Settings::Value& v) {
    throw std::logic_error("setting '" + name + "' is a " + TypeName(v) + ", read as a " + wanted);
}

}  // namespace

bool Settings::LoadFile(const std::string& path, std::string& error) {
    std::string text, why;
    if (!ReadBoundedFile(path, text, why)) {
        error = path + ": cannot be read (" + why + ")";
        return false;
    }
    return LoadText(path, text, error);
}

bool Settings::LoadText(const std::string& path, const std::string& text, std::string& error) {
    nlohmann::json root;
    std::string reason;
    if (!ParseJsonText(text, root, reason)) {
        error = path + ": not valid JSON: " + reason;
        return false;
    }
    if (!root.is_object()) {
        error = path + ": the top level must be an object of setting name to value";
        return false;
    }
    // Everything is checked before anything is applied, so a bad file changes nothing.
    std::map<std::string, Value> loaded;
    // Problems refuse the file, while unknown names only earn a warning. They are collected apart
    // so that a refused file logs no warnings, just its error.
    std::vector<std::string> problems, unknown;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& name = it.key();
        const auto& v = it.value();
        Value value;
        if (v.is_boolean()) {
            value = v.get<bool>();
        } else if (v.is_number_integer()) {
            // Unsigned values are compared as uint64_t first, because a huge one would turn
            // negative as int64_t: 18446744073709551615 would become -1 and seem to fit.
            // 2147483647 is accepted, 2147483648 is refused.
            const bool fits =
                v.is_number_unsigned()
                    ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                    : (v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                       v.get<int64_t>() <= std::numeric_limits<int>::max());
            if (!fits) {
                problems.push_back("setting '" + name + "' is out of the int range");
                continue;
            }
            value = static_cast<int>(v.get<int64_t>());
        } else if (v.is_number_float()) {
            value = v.get<double>();
        } else if (v.is_string()) {
            value = v.get<std::string>();
        } else {
            problems.push_back("setting '" + name + "' must be a bool, number or string, not " +
                               v.type_name());
            continue;
        }
        // The declared type wins; a whole number where a float is declared is that float.
        const Value* declared = nullptr;
        // A requirement takes precedence over the type of the value in the table. The table also
        // holds undeclared names from an earlier load, so in a second load their first type counts
        // as the declared one and they no longer warn.
        if (auto r = Required().find(name); r != Required().end()) declared = &r->second;
        else if (auto t = Table().find(name); t != Table().end()) declared = &t->second;
        if (!declared) {
            unknown.push_back(name);
        } else if (declared->index() == 2 && value.index() == 1) {
            // Widening goes one way: 3 becomes 3.0 for a float setting, but 3.0 for an int setting
            // is a mismatch and is refused below.
            value = static_cast<double>(std::get<int>(value));
        } else if (declared->index() != value.index()) {
            problems.push_back("setting '" + name + "' must be " + WithArticle(TypeName(*declared)) + ", not " +
                               WithArticle(TypeName(value)) + " (" + JsonExcerpt(v) + ")");
            continue;
        }
        // Checked after the widening, so the range sees the value as it would be stored. An
        // undeclared name normally has no range and passes.
        if (std::string why = OutOfRange(name, value); !why.empty()) {
            problems.push_back(why);
            continue;
        }
        loaded[name] = std::move(value);
    }
    // Looks in the file's object rather than in the accepted values, so a required name with a bad
    // value is reported for that value and not as missing as well.
    for (const auto& [name, type] : Required())
        if (!root.contains(name)) problems.push_back("setting '" + name + "' (" + TypeName(type) + ") is missing");
    if (!problems.empty()) {
        error = path + ": ";
        for (size_t i = 0; i < problems.size(); ++i) error += (i ? "; " : "") + problems[i];
        return false;
    }
    for (const std::string& name : unknown)
        Log::Warning(path + ": unknown setting '" + name + "' (no code declares it)");
    // The file is merged into the table: names it leaves out keep their present values. Publish
    // must come first, because the next line moves the value away.
    for (auto& [name, value] : loaded) {
        Publish(name, value);
        Table()[name] = std::move(value);
    }
    return true;
}

void Settings::Require(const std::string& name, Value ofType, Range range) {
    Required()[name] = std::move(ofType);
    Ranges()[name] = std::move(range);
}

// The default goes in without a range check and replaces any value the name already has. Declare
// before loading, or the default overwrites what the file or an override set.
void Settings::Declare(const std::string& name, Value defaultValue, Range range) {
    Ranges()[name] = std::move(range);
    Publish(name, defaultValue);
    Table()[name] = std::move(defaultValue);
}

bool Settings::Has(const std::string& name) { return Table().count(name) != 0; }

// Works only on names already in the table and never changes a setting's type. The new value is
// built aside and stored last, so a refused text leaves the old one in place.
bool Settings::Override(const std::string& name, const std::string& text, std::string& error) {
    auto it = Table().find(name);
    if (it == Table().end()) {
        error = "unknown setting '" + name + "'";
        return false;
    }
    Value& slot = it->second;
    // Returns false after setting the message, so each failing case can refuse and leave in one
    // statement.
    auto refuse = [&](const char* article_type) {
        error = "setting '" + name + "' expects " + article_type + ", got '" + text + "'";
        return false;
    };
    Value value;
    switch (slot.index()) {
        case 0:
            if (text == "true" || text == "1") value = true;
            else if (text == "false" || text == "0") value = false;
            else return refuse("a bool (true or false)");
            break;
        case 1: {
            int v;
            if (!ParseInt(text, v)) return refuse("an int");
            value = v;
            break;
        }
        case 2: {
            double v;
            if (!ParseDouble(text, v)) return refuse("a float");
            value = v;
            break;
        }
        // A string takes the text as it is, even when empty; only the word list can still refuse
        // it.
        default:
            value = text;
    }
    if (std::string why = OutOfRange(name, value); !why.empty()) {
        error = why;
        return false;
    }
    slot = std::move(value);
    if (slot.index() == 3) Publish(name, slot);
    return true;
}

bool Settings::OverrideAssignment(const std::string& assignment, std::string& error) {
    // Splits at the first '=', so the value may hold more of them: "a=b=c" sets a to "b=c". An
    // empty name is refused, while "a=" passes on an empty value.
    const auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "expected NAME=VALUE, got '" + assignment + "'";
        return false;
    }
    return Override(assignment.substr(0, eq), assignment.substr(eq + 1), error);
}

bool Settings::GetBool(const std::string& name) {
    const Value& v = Lookup(name);
    if (auto* b = std::get_if<bool>(&v)) return *b;
    Mismatch(name, "bool", v);
}

// No conversion here: a float setting throws even when its value is whole, such as 2.0.
int Settings::GetInt(const std::string& name) {
    const Value& v = Lookup(name);
    if (auto* i = std::get_if<int>(&v)) return *i;
    Mismatch(name, "int", v);
}

// A number written without a fraction in the file is an int; reading it as a float is
// harmless widening, so it is allowed.
float Settings::GetFloat(const std::string& name) {
    const Value& v = Lookup(name);
    if (auto* d = std::get_if<double>(&v)) return static_cast<float>(*d);
    // A float holds every int exactly only up to 16777216; 16777217 reads back as 16777216.
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    Mismatch(name, "float", v);
}

std::string Settings::GetString(const std::string& name) {
    const Value& v = Lookup(name);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    Mismatch(name, "string", v);
}

// Names come out sorted, as the map keeps them, and include undeclared ones that a file brought
// in.
std::vector<std::string> Settings::Names() {
    std::vector<std::string> out;
    for (const auto& [name, value] : Table()) out.push_back(name);
    return out;
}

std::string Settings::ToText(const std::string& name) {
    const Value& v = Lookup(name);
    switch (v.index()) {
        case 0: return std::get<bool>(v) ? "true" : "false";
        case 1: return std::to_string(std::get<int>(v));
        case 2: return DoubleText(std::get<double>(v));
        default: return std::get<std::string>(v);
    }
}

// Every name is unknown afterwards until it is declared or loaded again. The identifier last given
// to Application stays as it was.
void Settings::Reset() {
    Table().clear();
    Required().clear();
    Ranges().clear();
}

}  // namespace ty
