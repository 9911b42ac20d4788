#pragma once
// Build settings: the per-build values that scenes hand to their components (test mode, ad
// identifiers, house-ad and store addresses, the package identifier, ...). The table is the
// JSON object in assets/settings.json: each name's JSON type (bool, int, float, string) is its
// declared type. Overrides come from `--set NAME=VALUE` and the scenario command `setting`; an
// unknown name or a value that does not parse as the declared type is refused with a message.
// Every setting declares its range where it declares its type: numbers a closed interval,
// strings the words they may hold (none given: any text); a value outside it is refused, from the
// file and from an override alike.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ty {

class Settings {
public:
    using Value = std::variant<bool, int, double, std::string>;
    struct Range {
        std::optional<double> min, max;   // ints and floats
        std::vector<std::string> words;   // strings: the allowed values (empty: any text)
    };
    static Range Between(double min, double max) { return Range{min, max, {}}; }
    static Range OneOf(std::vector<std::string> words) { return Range{{}, {}, std::move(words)}; }

    // Loads the table; on failure returns false with `error` set (file name and every reason).
    // The whole file is checked first: a name declared (Require or Declare) with another type,
    // a required name missing, or a value JSON cannot hold refuses it and changes nothing; a
    // name nobody declared is kept with a warning.
    static bool LoadFile(const std::string& path, std::string& error);
    // The same for a text already read; `path` names it in messages.
    static bool LoadText(const std::string& path, const std::string& text, std::string& error);
    // A name the file must hold; `ofType` gives only its type.
    static void Require(const std::string& name, Value ofType, Range range = {});
    // Declares a name in code (used by tests and for names the file may omit).
    static void Declare(const std::string& name, Value defaultValue, Range range = {});
    static bool Has(const std::string& name);

    // Parses `text` as the declared type and sets it; false with `error` when refused.
    static bool Override(const std::string& name, const std::string& text, std::string& error);
    // "NAME=VALUE" form of the command line.
    static bool OverrideAssignment(const std::string& assignment, std::string& error);

    // Reads; a missing name or a type mismatch throws std::logic_error (a build error, not a
    // player's), naming the setting.
    static bool GetBool(const std::string& name);
    static int GetInt(const std::string& name);
    static float GetFloat(const std::string& name);
    static std::string GetString(const std::string& name);
    static std::vector<std::string> Names();
    static std::string ToText(const std::string& name);
    static void Reset();  // tests: forgets values and requirements
};

}  // namespace ty
