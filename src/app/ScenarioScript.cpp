/*
 * Turns the text of a scenario into a checked list of commands without running any of them. Text
 * passes from LoadScenarioFile to ParseScenario, which splits each line into tokens, looks the
 * first one up in a fixed table of commands and applies that entry's argument count and check.
 * ParseScenario then enforces what a single line cannot show: which commands may stand before or
 * after 'launch', and that nothing follows 'quit' or 'crash'. Parsing stops at the first failure,
 * with false as the result and the reason in `error`.
 */
#include "app/ScenarioScript.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app/ScenarioServices.h"
#include "platform/core/FileRead.h"

namespace app {

namespace {
// A script is a few hundred lines; far more is not one.
constexpr size_t kMaxScenarioBytes = 1u << 20;
}  // namespace

// Takes the whole string or nothing: "12" gives 12, while "12x" and "" give false. `out` is
// written only on success, so a default set by the caller survives a failure.
bool ParseIntStrict(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll reports overflow only through errno and does not clear an older value, so it has to
    // be zeroed before the call.
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // `end` stops at the first character that is not part of the number; comparing it with the end
    // of the string refuses trailing text, and also a string with no digits.
    if (errno != 0 || end != s.c_str() + s.size()) return false;
    out = v;
    return true;
}

// Same contract as ParseIntStrict. strtod also reads "inf" and "nan", which pass here; IsNumber
// adds the finite and range tests for callers that need them.
bool ParseFloatStrict(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || end != s.c_str() + s.size()) return false;
    out = v;
    return true;
}

// On failure `out` still holds the tokens read before the bad one, so callers must go by the
// return value.
bool TokenizeScenarioLine(const std::string& line, std::vector<ScenarioToken>& out,
                          std::string& error) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // '\r' counts as a blank so that files with CRLF line ends parse the same: getline strips
        // only the '\n'.
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        // Reached only between tokens, so '#' begins a comment there but is an ordinary character
        // inside a word or quotes: a#b is one token.
        if (c == '#') break;
        ScenarioToken tok;
        if (c == '"') {
            // Remembered because the checks treat "5" and 5 differently: IsNumber and IsInt refuse
            // a quoted token. It also lets "" stand as an empty argument, since the token is
            // pushed whatever its length.
            tok.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i];
                // Must be tested before the closing quote, or the quote in \" would end the
                // argument. Both characters are consumed together, so "a\\" ends at its last quote
                // and yields a\.
                if (d == '\\') {
                    if (i + 1 >= line.size() || (line[i + 1] != '"' && line[i + 1] != '\\')) {
                        error = "bad escape in quoted argument (only \\\" and \\\\ are allowed)";
                        return false;
                    }
                    tok.text += line[i + 1];
                    i += 2;
                    continue;
                }
                if (d == '"') { closed = true; ++i; break; }
                tok.text += d;
                ++i;
            }
            if (!closed) { error = "unterminated quoted argument"; return false; }
            // Without this, "ab"cd would silently become two tokens, ab and cd.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                error = "a quoted argument must be followed by a blank";
                return false;
            }
        } else {
            // A quote in the middle of a bare word is kept as a plain character; only one at the
            // start of a token opens a quoted argument.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                tok.text += line[i];
                ++i;
            }
        }
        out.push_back(std::move(tok));
    }
    return true;
}

// Checks form only, not whether the class, field or object exists. Door.slots[2] gives className
// Door, field slots, index 2; Door alone gives an empty className and field Door. Index stays -1
// when none is written, and `out` may be partly filled on failure.
bool ParseScenarioTarget(const std::string& text, ScenarioTarget& out, std::string& error) {
    out = {};
    if (text.empty()) { error = "empty target"; return false; }
    auto dot = text.find('.');
    // With no dot the whole text is the object name, brackets included: Slot[2] is a name here,
    // not an index.
    if (dot == std::string::npos) {
        out.field = text;
        return true;
    }
    out.className = text.substr(0, dot);
    std::string rest = text.substr(dot + 1);
    if (out.className.empty() || rest.empty()) {
        error = "target '" + text + "' must be Class.field, Class.field[i] or an object name";
        return false;
    }
    auto br = rest.find('[');
    if (br != std::string::npos) {
        // Requiring ']' at the end also guarantees at least two characters from '[' on, so the
        // length computed below cannot wrap around. br == 0 means there is no field name before
        // the index, as in Door.[2].
        if (rest.back() != ']' || br == 0) {
            error = "target '" + text + "' has a malformed index";
            return false;
        }
        long long idx = 0;
        // For slots[12], size 9 and br 5 give substr(6, 2), which is 12. Empty brackets yield an
        // empty string, which ParseIntStrict refuses. The INT_MAX bound keeps the cast to int
        // exact.
        if (!ParseIntStrict(rest.substr(br + 1, rest.size() - br - 2), idx) || idx < 0 || idx > INT_MAX) {
            error = "target '" + text + "' has a malformed index";
            return false;
        }
        out.index = static_cast<int>(idx);
        rest = rest.substr(0, br);
    }
    // Runs after the index is cut off, so it catches a second dot, as in A.b.c, and a ']' without
    // its '['.
    if (rest.find('.') != std::string::npos || rest.find(']') != std::string::npos) {
        error = "target '" + text + "' must be Class.field, Class.field[i] or an object name";
        return false;
    }
    out.field = rest;
    return true;
}

namespace {

using Args = std::vector<ScenarioToken>;
using Check = std::function<bool(const Args&, std::string&)>;

// Both argument bounds are inclusive and exclude the command name. ParseScenario tests them before
// calling `check`, so a check may index the first minArgs arguments without looking at the size.
struct CommandSpec {
    size_t minArgs;
    size_t maxArgs;
    Check check;  // may be empty
};

// Seconds, coordinates and factors past this are typing errors, and would overflow frame counts.
constexpr double kLargestNumber = 1e9;

// A plain number within the limit; `value` is what it says.
bool IsNumber(const ScenarioToken& t, double& value) {
    return !t.quoted && ParseFloatStrict(t.text, value) && std::isfinite(value) && std::fabs(value) <= kLargestNumber;
}
bool IsNumber(const ScenarioToken& t) {
    double d;
    return IsNumber(t, d);
}
bool IsInt(const ScenarioToken& t) { long long v; return !t.quoted && ParseIntStrict(t.text, v); }
bool IsNonNegativeNumber(const ScenarioToken& t) {
    double d;
    return IsNumber(t, d) && d >= 0;
}

// Builds a check that the arguments at `idx` are bare numbers. Positions past the end are skipped,
// which lets one check serve optional arguments such as the timeout of wait-until. `what` is kept
// as a pointer, so it must outlive the check; the table passes string literals.
Check NumbersAt(std::vector<size_t> idx, const char* what) {
    return [idx, what](const Args& a, std::string& e) {
        for (size_t i : idx)
            if (i < a.size() && !IsNumber(a[i])) {
                e = std::string(what) + ", got '" + a[i].text + "'";
                return false;
            }
        return true;
    };
}

// Tests the written form of the target at position i, then runs `more` if one was given.
Check TargetAt(size_t i, Check more = {}) {
    return [i, more](const Args& a, std::string& e) {
        ScenarioTarget t;
        if (i < a.size() && !ParseScenarioTarget(a[i].text, t, e)) return false;
        return more ? more(a, e) : true;
    };
}

// Compares text only, so a quoted word matches as well. A miss reads like: expected true|false,
// got 'yes'.
Check OneOfAt(size_t i, std::vector<std::string> words) {
    return [i, words](const Args& a, std::string& e) {
        if (i >= a.size()) return true;
        for (auto& w : words)
            if (a[i].text == w) return true;
        std::string list;
        for (auto& w : words) list += (list.empty() ? "" : "|") + w;
        e = "expected " + list + ", got '" + a[i].text + "'";
        return false;
    };
}

// Runs the checks in order and stops at the first failure, so `e` keeps the reason from that one.
Check All(std::vector<Check> checks) {
    return [checks](const Args& a, std::string& e) {
        for (auto& c : checks)
            if (c && !c(a, e)) return false;
        return true;
    };
}

// Built once, on the first call, and shared afterwards. An entry with an empty check has only its
// argument count tested by the table. To add a command, keep its minArgs in step with the
// arguments its check reads unconditionally.
const std::map<std::string, CommandSpec>& Commands() {
    static const std::map<std::string, CommandSpec> table = {
        {"seed", {1, 1, [](const Args& a, std::string& e) {
             long long v;
             if (a[0].quoted || !ParseIntStrict(a[0].text, v) || v < 0) {
                 e = "seed expects a non-negative integer, got '" + a[0].text + "'";
                 return false;
             }
             return true;
         }}},
        {"set-pref", {3, 3, [](const Args& a, std::string& e) {
             const std::string& type = a[1].text;
             if (type == "int") {
                 long long v;
                 // Parsed as long long first, so that 2147483648 is seen as out of range instead
                 // of being cut down to 32 bits.
                 if (!ParseIntStrict(a[2].text, v) || v < INT32_MIN || v > INT32_MAX) {
                     e = "set-pref int expects a 32-bit integer, got '" + a[2].text + "'";
                     return false;
                 }
             } else if (type == "float") {
                 double d;
                 if (!ParseFloatStrict(a[2].text, d)) {
                     e = "set-pref float expects a number, got '" + a[2].text + "'";
                     return false;
                 }
             } else if (type != "string") {
                 e = "set-pref type must be int, float or string, got '" + type + "'";
                 return false;
             }
             return true;
         }}},
        {"setting", {2, 2, {}}},
        {"launch", {0, 0, {}}},
        {"frames", {1, 1, [](const Args& a, std::string& e) {
             long long v;
             if (a[0].quoted || !ParseIntStrict(a[0].text, v) || v < 0) {
                 e = "frames expects a non-negative integer, got '" + a[0].text + "'";
                 return false;
             }
             return true;
         }}},
        {"wait", {1, 1, [](const Args& a, std::string& e) {
             if (!IsNonNegativeNumber(a[0])) { e = "wait expects seconds, got '" + a[0].text + "'"; return false; }
             return true;
         }}},
        {"wait-until", {2, 3, All({TargetAt(0), OneOfAt(1, {"active", "inactive"}),
                                   NumbersAt({2}, "the timeout must be seconds")})}},
        {"wait-log", {1, 2, NumbersAt({1}, "the timeout must be seconds")}},
        {"tap", {1, 1, TargetAt(0)}},
        {"hold", {2, 2, All({TargetAt(0), NumbersAt({1}, "hold expects seconds")})}},
        {"drag", {5, 5, NumbersAt({0, 1, 2, 3, 4}, "drag expects X1 Y1 X2 Y2 S as numbers")}},
        {"key", {2, 2, NumbersAt({1}, "key expects seconds")}},
        {"tilt", {3, 3, NumbersAt({0, 1, 2}, "tilt expects X Y Z as numbers")}},
        {"autopilot", {0, 1, NumbersAt({0}, "the timeout must be seconds")}},
        {"call", {1, 2, [](const Args& a, std::string& e) {
             ScenarioTarget t;
             if (!ParseScenarioTarget(a[0].text, t, e)) return false;
             // An operation needs a class and takes no index: Door.Open passes, while Door and
             // Door.Open[0] are refused.
             if (t.className.empty() || t.index >= 0) {
                 e = "call expects Class.Operation, got '" + a[0].text + "'";
                 return false;
             }
             // A bare word other than true or false is refused, so text has to be quoted. Quoting
             // also makes digits acceptable as text: "5" passes through the quoted case, 5 through
             // IsInt.
             if (a.size() == 2 && !a[1].quoted && !IsInt(a[1]) && a[1].text != "true" &&
                 a[1].text != "false") {
                 e = "the argument of call must be an int, true/false or a quoted string, got '" +
                     a[1].text + "'";
                 return false;
             }
             return true;
         }}},
        {"set", {2, 2, [](const Args& a, std::string& e) {
             ScenarioTarget t;
             if (!ParseScenarioTarget(a[0].text, t, e)) return false;
             // An index is allowed here, unlike in call. The value in the second argument is not
             // examined by this check.
             if (t.className.empty()) { e = "set expects Class.field, got '" + a[0].text + "'"; return false; }
             return true;
         }}},
        {"ad", {2, 4, {}}},
        {"remote-config", {2, 3, {}}},
        {"analytics", {2, 2, {}}},
        {"expect-log", {1, 1, {}}},
        {"expect-no-log", {1, 1, {}}},
        {"expect-pref", {2, 2, {}}},
        {"expect-saved", {2, 2, {}}},
        {"expect-active", {2, 2, All({TargetAt(0), OneOfAt(1, {"true", "false"})})}},
        {"expect-text", {2, 2, TargetAt(0)}},
        {"expect-field", {2, 2, [](const Args& a, std::string& e) {
             ScenarioTarget t;
             if (!ParseScenarioTarget(a[0].text, t, e)) return false;
             if (t.className.empty()) { e = "expect-field expects Class.field, got '" + a[0].text + "'"; return false; }
             return true;
         }}},
        {"expect-interactable", {2, 2, All({TargetAt(0), OneOfAt(1, {"true", "false"})})}},
        {"expect-timescale", {1, 1, NumbersAt({0}, "expect-timescale expects a number")}},
        {"expect-scene", {1, 1, [](const Args& a, std::string& e) {
             if (!IsInt(a[0])) { e = "expect-scene expects a build index, got '" + a[0].text + "'"; return false; }
             return true;
         }}},
        {"expect-opened-url", {1, 1, {}}},
        {"expect-shown", {2, 2, All({OneOfAt(0, {"banner", "rect", "rect1", "house-banner", "house-rect",
                                                 "house-rect1", "social-banner", "social-rect", "interstitial",
                                                 "rewarded"}),
                                     OneOfAt(1, {"true", "false"})})}},
        {"expect-no-errors", {0, 0, {}}},
        {"screenshot", {1, 1, {}}},
        {"quit", {0, 0, {}}},
        {"crash", {0, 0, {}}},
    };
    return table;
}

}  // namespace

// On failure `out` keeps the commands accepted before the bad line, so it is usable only when the
// result is true.
bool ParseScenario(const std::string& file, const std::string& text, ScenarioScript& out,
                   std::string& error) {
    out = {};
    out.file = file;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool launched = false;
    std::string ended;  // "quit" or "crash" once one was read: nothing may follow
    while (std::getline(in, line)) {
        ++lineNo;
        std::vector<ScenarioToken> toks;
        std::string why;
        // Returns false so that a caller can set the message and leave in one statement. It
        // captures lineNo by reference and so reports the line being read.
        auto fail = [&](const std::string& reason) {
            error = file + ":" + std::to_string(lineNo) + ": " + reason;
            return false;
        };
        if (!TokenizeScenarioLine(line, toks, why)) return fail(why);
        // Blank and comment-only lines give no tokens; they are skipped but still counted, which
        // keeps reported line numbers equal to those in the file.
        if (toks.empty()) continue;
        ScenarioCommand cmd;
        cmd.line = lineNo;
        cmd.name = toks[0].text;
        cmd.args.assign(toks.begin() + 1, toks.end());
        auto it = Commands().find(cmd.name);
        // A command name must be bare: "launch" in quotes is refused as unknown even though the
        // table has it.
        if (toks[0].quoted || it == Commands().end()) return fail("unknown command '" + cmd.name + "'");
        const CommandSpec& spec = it->second;
        // Must precede spec.check, whose lambdas read a[0] and beyond on the strength of this
        // count.
        if (cmd.args.size() < spec.minArgs || cmd.args.size() > spec.maxArgs) {
            std::string n = spec.minArgs == spec.maxArgs
                                ? std::to_string(spec.minArgs)
                                : std::to_string(spec.minArgs) + " to " + std::to_string(spec.maxArgs);
            return fail("'" + cmd.name + "' takes " + n + " argument" + (spec.maxArgs == 1 ? "" : "s") +
                        ", got " + std::to_string(cmd.args.size()));
        }
        if (spec.check && !spec.check(cmd.args, why)) return fail(why);
        // Tested before `ended` is set below, so the first quit passes and a second one is
        // refused.
        if (!ended.empty())
            return fail("'" + cmd.name + "' follows '" + ended + "', after which nothing runs");
        if (cmd.name == "quit" || cmd.name == "crash") ended = cmd.name;
        if (!CheckServiceCommand(cmd, why)) return fail(why);
        bool setup = cmd.name == "seed" || cmd.name == "set-pref" || cmd.name == "setting";
        // Together with the branches below this fixes the order: seed, set-pref and setting come
        // first, then a single launch, then the rest. Commands for which RunsBeforeLaunch holds
        // may also stand before launch.
        if (setup && launched) return fail("'" + cmd.name + "' must come before 'launch'");
        if (cmd.name == "launch") {
            if (launched) return fail("'launch' may appear only once");
            launched = true;
        } else if (!setup && !launched && !RunsBeforeLaunch(cmd)) {
            return fail("'" + cmd.name + "' needs a running game: put 'launch' before it");
        }
        out.commands.push_back(std::move(cmd));
    }
    // Reached by an empty file or one with only blanks and comments. The line reported is the last
    // one read, or 0 for empty text.
    if (out.commands.empty()) {
        error = file + ":" + std::to_string(lineNo) + ": the file has no commands";
        return false;
    }
    return true;
}

bool LoadScenarioFile(const std::string& path, ScenarioScript& out, std::string& error) {
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    // A directory or pipe is turned away before any read is tried. `exists` is tested first
    // because st_mode means something only after a successful stat.
    if (!exists || !S_ISREG(st.st_mode)) {
        error = path + ": cannot read the file (" + (exists ? "not a regular file" : "it does not exist") + ")";
        return false;
    }
    std::string text, why;
    if (ty::ReadWholeFile(path, kMaxScenarioBytes, text, why) != ty::ReadResult::Ok) {
        error = path + ": cannot read the file (" + why + ")";
        return false;
    }
    // The path doubles as the file name in messages, so parse errors begin with the path as the
    // caller gave it.
    return ParseScenario(path, text, out, error);
}

}  // namespace app
