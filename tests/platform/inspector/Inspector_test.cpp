// The inspector table: operations and fields declared with TY_REFLECT, read and written as
// text, references resolved to scene objects, components found by class name.
#include "platform/core/Inspector.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

// The inspector reads and writes these as their numbers, 0 to 2, and refuses the names.
enum class Mode { Off, Slow, Fast };

// Has no TY_REFLECT on purpose: it stands for a class without a table, and is also a target for
// component references.
class Helper : public ty::Component {};

// Not a component, yet it belongs to a game object, as UI widgets or colliders may.
class Gizmo : public ty::Object {
public:
    explicit Gizmo(ty::GameObject& owner) : owner_(owner) {}
    // A reference to a gizmo prints the name of the object returned here and resolves to that
    // object.
    ty::GameObject& gameObject() const { return owner_; }

private:
    ty::GameObject& owner_;
};

// Holds one field for each shape of value the inspector handles: numbers, a flag, text, an enum,
// vectors, references and arrays of them. The initial values are repeated as text in the tests
// below, so changing a default means changing those rows too.
class Probe : public ty::Component {
public:
    // Static state survives from one test to the next, so SetUp gives these three their starting
    // values again.
    static inline ty::Ref<Probe> Instance;
    static inline bool IsLevelComplete = false;
    static inline std::vector<int> payouts{10, 20};

    int count = 3;
    float speed = 0.5f;
    double ratio = 0.001;
    bool on = false;
    std::string label = "hello world";
    Mode mode = Mode::Slow;
    glm::vec2 size{1.0f, 2.5f};
    glm::vec3 offset{0.5f, 300.0f, -0.001f};
    ty::Ref<ty::GameObject> sign;
    ty::Ref<ty::Transform> anchor;
    ty::Ref<Helper> helper;
    ty::Ref<Gizmo> gizmo;
    std::vector<ty::Ref<ty::GameObject>> lives;
    std::vector<ty::Ref<Helper>> helpers;
    std::vector<int> prices{100, 250};
    std::vector<float> speeds;
    std::vector<std::string> names{"a", "b"};

    // Ping, Say and Shout append here, which shows both the order of the calls and the arguments
    // that arrived.
    std::string calls;
    void Ping() { calls += "Ping;"; }
    void Add(int n) { count += n; }
    // Takes its text by value while Shout takes a const reference; both must be registered as
    // string operations.
    void Say(std::string s) { calls += "Say " + s + ";"; }
    void Shout(const std::string& s) { calls += "Shout " + s + ";"; }
    void Toggle(bool b) { on = b; }
    void Explode() { throw std::runtime_error("boom"); }
    void UseSign() { sign->SetActive(false); }  // throws MissingObject when unset

private:
    int secret = 42;
    // Lets the TY_REFLECT block below take the address of the private member secret.
    friend class ty::ClassBuilder<Probe>;
};

class Base : public ty::Component {
public:
    // Base has no table of its own; this field is reached through the one of Derived.
    int inherited = 7;
};
class Derived : public Base {};

// A class without a registered instance: found by searching the scenes.
class Wanderer : public ty::Component {
public:
    // Tells the tests which of several Wanderers a search returned.
    int id = 0;
};

}  // namespace

TY_REFLECT(Probe) {
    // Passes the address of the static reference, not its present value, so Resolve sees later
    // changes such as a test setting it to null.
    r.Instance(&Probe::Instance);
    // Only a name and a method are given. The kind of argument follows from the method's parameter
    // type, so changing a signature also changes what callers may pass.
    r.Op("Ping", &Probe::Ping);
    r.Op("Add", &Probe::Add);
    r.Op("Say", &Probe::Say);
    r.Op("Shout", &Probe::Shout);
    r.Op("Toggle", &Probe::Toggle);
    r.Op("Explode", &Probe::Explode);
    r.Op("UseSign", &Probe::UseSign);
    r.Field("count", &Probe::count);
    r.Field("speed", &Probe::speed);
    r.Field("ratio", &Probe::ratio);
    r.Field("on", &Probe::on);
    r.Field("label", &Probe::label);
    r.Field("mode", &Probe::mode);
    r.Field("size", &Probe::size);
    r.Field("offset", &Probe::offset);
    r.Field("sign", &Probe::sign);
    r.Field("anchor", &Probe::anchor);
    r.Field("helper", &Probe::helper);
    r.Field("gizmo", &Probe::gizmo);
    r.Field("lives", &Probe::lives);
    r.Field("helpers", &Probe::helpers);
    r.Field("prices", &Probe::prices);
    r.Field("speeds", &Probe::speeds);
    r.Field("names", &Probe::names);
    r.Field("secret", &Probe::secret);
    // Statics are registered by the address of the variable, so reading or writing them needs no
    // object and the tests pass nullptr.
    r.Static("IsLevelComplete", &Probe::IsLevelComplete);
    r.Static("payouts", &Probe::payouts);
    // Values another object owns, under a field's name.
    r.Property<int>("doubled", [](Probe& p) { return p.count * 2; }, [](Probe& p, int v) { p.count = v / 2; });
    // Shows the opposite of the stored flag: writing "false" here stores true in IsLevelComplete.
    r.StaticProperty<bool>("notDone", [] { return !Probe::IsLevelComplete; },
                           [](bool v) { Probe::IsLevelComplete = !v; });
}

// The member pointer names a field declared in Base, so the builder has to accept members of a
// base class.
TY_REFLECT(Derived) { r.Field("inherited", &Derived::inherited); }

// Registers no instance, which leaves Resolve nothing but the search through the scene.
TY_REFLECT(Wanderer) { r.Field("id", &Wanderer::id); }

namespace {

class InspectorTest : public ::testing::Test {
protected:
    // Clears the captured log first, so that Errors() sees only this test's lines, and creates the
    // engine before asking for the active scene. The objects made here belong to the scene, and
    // the fixture keeps plain pointers to them.
    void SetUp() override {
        ty::Log::SetConsole(false);
        ty::Log::ClearCapture();
        engine = std::make_unique<ty::Engine>();
        ty::Scene& scene = ty::SceneManager::GetActiveScene();
        ty::GameObject& yard = scene.CreateObject("Yard");
        probe = &yard.AddComponent<Probe>();
        Probe::Instance = probe;
        Probe::IsLevelComplete = false;
        Probe::payouts = {10, 20};
        sign = &scene.CreateObject("sign");
        anchor = &scene.CreateObject("anchor");
        helperObject = &scene.CreateObject("helperObject");
        helperObject->AddComponent<Helper>();
        engine->Frame(1.0f / 60.0f);
    }
    void TearDown() override {
        // Empties the static reference before the engine goes, so that it does not carry over to
        // the next test.
        Probe::Instance = nullptr;
        engine.reset();
        ty::Log::SetConsole(true);
    }
    // Throws for an unknown name, which fails the test with the name in the message; returning a
    // reference to nothing would crash instead.
    const ty::FieldInfo& F(const std::string& name) {
        const ty::FieldInfo* f = ty::Inspector::Find("Probe")->FindField(name);
        if (!f) throw std::logic_error("no field " + name);
        return *f;
    }
    std::string Get(const std::string& name) { return F(name).getText(probe); }
    // Picks out the error lines, so warnings or progress messages do not disturb the counts.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (auto& l : ty::Log::Captured())
            if (l.level == ty::LogLevel::Error) out.push_back(l.text);
        return out;
    }

    std::unique_ptr<ty::Engine> engine;
    // These pointers are valid until the object is destroyed or the engine is reset. A test that
    // destroys one of the objects must not follow its pointer after the next frame.
    Probe* probe = nullptr;
    ty::GameObject* sign = nullptr;
    ty::GameObject* anchor = nullptr;
    ty::GameObject* helperObject = nullptr;
};

}  // namespace

TEST_F(InspectorTest, TableDescribesOperationsAndFields) {
    const ty::ClassInfo* info = ty::Inspector::Find("Probe");
    ASSERT_NE(info, nullptr);
    // The expected kinds come from the parameter types: no parameter gives None, and both ways of
    // taking a string give String.
    const std::pair<const char*, ty::ArgKind> ops[] = {
        {"Ping", ty::ArgKind::None},     {"Add", ty::ArgKind::Int},
        {"Say", ty::ArgKind::String},    {"Shout", ty::ArgKind::String},
        {"Toggle", ty::ArgKind::Bool},
    };
    for (auto [name, kind] : ops) {
        const ty::OpInfo* op = info->FindOp(name);
        ASSERT_NE(op, nullptr) << name;
        EXPECT_EQ(op->arg, kind) << name;
    }
    EXPECT_EQ(info->FindOp("Nope"), nullptr);
    EXPECT_EQ(info->FindField("nope"), nullptr);

    struct Shape {
        const char* name;
        bool isStatic, isArray, isReference;
    };
    // The three flags are independent of each other: lives is an array of references, and payouts
    // is an array that is also static.
    const Shape shapes[] = {
        {"count", false, false, false},  {"offset", false, false, false},
        {"sign", false, false, true},    {"helper", false, false, true},
        {"gizmo", false, false, true},   {"lives", false, true, true},
        {"prices", false, true, false},  {"IsLevelComplete", true, false, false},
        {"payouts", true, true, false},
    };
    for (const auto& s : shapes) {
        const ty::FieldInfo& f = F(s.name);
        EXPECT_EQ(f.isStatic, s.isStatic) << s.name;
        EXPECT_EQ(f.isArray, s.isArray) << s.name;
        EXPECT_EQ(f.isReference, s.isReference) << s.name;
    }
    const auto names = ty::Inspector::ClassNames();
    for (const char* c : {"Probe", "Derived", "Wanderer"})
        EXPECT_NE(std::find(names.begin(), names.end(), c), names.end()) << c;
    // The table found from an object is the same one as found by name, not an equal copy.
    EXPECT_EQ(ty::Inspector::InfoOf(*probe), info);
}

TEST_F(InspectorTest, ValueFieldsReadAndWriteAsText) {
    struct Case {
        const char* field;
        const char* before;
        const char* input;
        const char* after;  // text after a good input, or the refusal
        bool ok;
    };
    // The rows share one probe and run in order, so each "before" is what the earlier rows left
    // behind. Count goes from 3 to -12, and the two refusals after it still start from -12. A row
    // put in the middle or moved has to fit this chain.
    const Case cases[] = {
        {"count", "3", "-12", "-12", true},
        {"count", "-12", "1.5", "Probe.count expects an int, got '1.5'", false},
        {"count", "-12", "99999999999", "Probe.count expects an int, got '99999999999'", false},
        {"speed", "0.5", "300", "300", true},
        {"speed", "300", "0.1", "0.1", true},
        {"speed", "0.1", "fast", "Probe.speed expects a number, got 'fast'", false},
        {"ratio", "0.001", "1000", "1000", true},
        {"on", "false", "true", "true", true},
        {"on", "true", "yes", "Probe.on expects true or false, got 'yes'", false},
        {"label", "hello world", "", "", true},
        {"mode", "1", "2", "2", true},
        {"mode", "2", "Fast", "Probe.mode expects an int, got 'Fast'", false},
        {"size", "1 2.5", "3 4", "3 4", true},
        {"offset", "0.5 300 -0.001", "1 2", "Probe.offset expects \"x y z\", got '1 2'", false},
        {"offset", "0.5 300 -0.001", "1  2 3", "1 2 3", true},
        {"secret", "42", "7", "7", true},
        {"prices", "[100, 250]", "[1, 2, 3]", "[1, 2, 3]", true},
        {"prices", "[1, 2, 3]", "[]", "[]", true},
        {"prices", "[]", "[1, x]", "Probe.prices entry 1 expects an int, got 'x'", false},
        {"prices", "[]", "1, 2", "Probe.prices is an array: expects \"[a, b, ...]\", got '1, 2'",
         false},
        {"speeds", "[]", "[0.5, 1]", "[0.5, 1]", true},
        {"names", "[a, b]", "[c]", "Probe.names is an array of texts and cannot be set from text",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- '" + c.input + "'");
        const ty::FieldInfo& f = F(c.field);
        EXPECT_EQ(f.getText(probe), c.before);
        std::string error;
        // getText and setText are functions stored in the field's entry, so the object is passed
        // in on each call.
        EXPECT_EQ(f.setText(probe, c.input, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(f.getText(probe), c.after);
        } else {
            // The message names the class and the field, and for arrays the entry counted from
            // zero: in "[1, x]" the bad text is entry 1. The good first entry is not stored
            // either, since the array must still read "[]".
            EXPECT_EQ(error, c.after);
            EXPECT_EQ(f.getText(probe), c.before);  // a refused text changes nothing
        }
    }
    // The text form alone could hide a wrong conversion, so the typed members are compared as
    // well.
    EXPECT_EQ(probe->mode, Mode::Fast);
    EXPECT_EQ(probe->offset, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(probe->speed, 0.1f);
    // The last accepted text for prices was "[]", and the two refused ones after it added nothing.
    EXPECT_EQ(F("prices").length(probe), 0);
    EXPECT_EQ(F("speeds").length(probe), 2);
}

TEST_F(InspectorTest, PropertiesReadAndWriteThroughTheirFunctions) {
    std::string error;
    const ty::FieldInfo& doubled = F("doubled");
    // Count starts at 3, so the getter gives 6. Writing "10" goes through the setter, which stores
    // 10 / 2 = 5.
    EXPECT_EQ(doubled.getText(probe), "6");
    ASSERT_TRUE(doubled.setText(probe, "10", error)) << error;
    EXPECT_EQ(probe->count, 5);
    // The text is parsed before the setter is called, so a bad one never reaches it.
    EXPECT_FALSE(doubled.setText(probe, "ten", error));
    EXPECT_NE(error.find("Probe.doubled"), std::string::npos) << error;
    EXPECT_EQ(probe->count, 5) << "a refused text changes nothing";
    EXPECT_FALSE(doubled.isStatic);
    EXPECT_FALSE(doubled.isReference);

    const ty::FieldInfo& notDone = F("notDone");
    EXPECT_TRUE(notDone.isStatic);
    // SetUp left IsLevelComplete false, so its opposite reads true. No object is needed, as the
    // property is static.
    EXPECT_EQ(notDone.getText(nullptr), "true");
    ASSERT_TRUE(notDone.setText(nullptr, "false", error)) << error;
    EXPECT_TRUE(Probe::IsLevelComplete);
}

TEST_F(InspectorTest, StaticAndInheritedFields) {
    const ty::FieldInfo& done = F("IsLevelComplete");
    EXPECT_EQ(done.getText(nullptr), "false");
    std::string error;
    ASSERT_TRUE(done.setText(nullptr, "true", error)) << error;
    EXPECT_TRUE(Probe::IsLevelComplete);
    // An array of plain values prints its entries inside brackets, separated by a comma and a
    // space.
    EXPECT_EQ(F("payouts").getText(nullptr), "[10, 20]");
    EXPECT_EQ(F("payouts").length(nullptr), 2);

    Derived& d = ty::SceneManager::GetActiveScene().CreateObject("derived").AddComponent<Derived>();
    // Looked up in the table of Derived, the only one that lists the field.
    const ty::FieldInfo* inherited = ty::Inspector::Find("Derived")->FindField("inherited");
    ASSERT_NE(inherited, nullptr);
    EXPECT_EQ(inherited->getText(&d), "7");
    // Written through the Derived object and read back from the member itself, which shows that
    // the pointer to a member of Base is applied to the right place.
    ASSERT_TRUE(inherited->setText(&d, "8", error));
    EXPECT_EQ(d.inherited, 8);
}

TEST_F(InspectorTest, ReferencesPrintNamesResolveAndFollowTheObject) {
    EXPECT_EQ(Get("sign"), "null");
    // The index is -1 for a field that is a single reference, and counts from 0 for an array.
    EXPECT_EQ(F("sign").resolve(probe, -1), nullptr);

    probe->sign = sign;
    probe->anchor = &anchor->transform();
    probe->helper = helperObject->GetComponent<Helper>();
    // Lives on the stack, and its owner is an object of the scene that stays alive through the
    // whole test. The reference to it is set back to null at the end.
    Gizmo gizmo(*helperObject);
    probe->gizmo = &gizmo;
    // The null in the middle checks that an empty entry keeps its place, so that the anchor stays
    // at index 2.
    probe->lives = {sign, nullptr, anchor};
    probe->helpers = {helperObject->GetComponent<Helper>()};

    // What is printed is the name of the game object behind the reference. A transform, a
    // component and a gizmo show the name of the object they belong to.
    EXPECT_EQ(Get("sign"), "sign");
    EXPECT_EQ(Get("anchor"), "anchor");
    EXPECT_EQ(Get("helper"), "helperObject");
    EXPECT_EQ(Get("gizmo"), "helperObject");
    EXPECT_EQ(Get("lives"), "[sign, null, anchor]");
    EXPECT_EQ(Get("helpers"), "[helperObject]");
    EXPECT_EQ(F("sign").resolve(probe, -1), sign);
    EXPECT_EQ(F("anchor").resolve(probe, -1), anchor);
    // Resolves to the game object that carries the component, not to the component itself.
    EXPECT_EQ(F("helper").resolve(probe, -1), helperObject);
    EXPECT_EQ(F("gizmo").resolve(probe, -1), helperObject);
    EXPECT_EQ(F("lives").length(probe), 3);
    EXPECT_EQ(F("lives").resolve(probe, 0), sign);
    // An empty entry and an index past the end both give null; length() is what tells them apart.
    EXPECT_EQ(F("lives").resolve(probe, 1), nullptr);
    EXPECT_EQ(F("lives").resolve(probe, 2), anchor);
    EXPECT_EQ(F("lives").resolve(probe, 3), nullptr);  // out of range: no crash
    EXPECT_EQ(F("helpers").resolve(probe, 0), helperObject);

    // Scenario errors name the handle a reference holds.
    const std::string signHandle = ty::Ref<ty::GameObject>(sign).ToString();
    EXPECT_EQ(F("lives").handleText(probe, 0), signHandle);
    EXPECT_EQ(F("lives").handleText(probe, 1), "null");
    EXPECT_EQ(F("helper").handleText(probe, -1), ty::Ref<Helper>(probe->helper).ToString());

    // A destroyed object reads as null once it is freed at the end of the frame; its handle
    // still names it.
    ty::Destroy(*sign);
    engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(Get("sign"), "null");
    EXPECT_EQ(F("sign").resolve(probe, -1), nullptr);
    // A live object prints its own class and a dead one the type of the reference. Both are
    // GameObject here, so the text is the same before and after.
    EXPECT_EQ(F("sign").handleText(probe, -1), signHandle);
    // The entry of the freed object reads as null but stays in the array, which still has three
    // entries.
    EXPECT_EQ(Get("lives"), "[null, null, anchor]");
    probe->gizmo = nullptr;
}

TEST_F(InspectorTest, ReferencesAreSetByObjectName) {
    std::string error;
    // The objects named in these texts are the ones SetUp placed in the active scene.
    ASSERT_TRUE(F("sign").setText(probe, "anchor", error)) << error;
    EXPECT_EQ(probe->sign.TryGet(), anchor);
    ASSERT_TRUE(F("anchor").setText(probe, "sign", error)) << error;
    // The text names a game object, and the type of the field decides what is stored: here its
    // transform, and for helper the component of that type.
    EXPECT_EQ(probe->anchor.TryGet(), &sign->transform());
    ASSERT_TRUE(F("helper").setText(probe, "helperObject", error)) << error;
    EXPECT_EQ(probe->helper.TryGet(), helperObject->GetComponent<Helper>());
    // An array is replaced as a whole, and the word null stands for an empty entry.
    ASSERT_TRUE(F("lives").setText(probe, "[sign, null]", error)) << error;
    EXPECT_EQ(Get("lives"), "[sign, null]");
    ASSERT_TRUE(F("sign").setText(probe, "null", error)) << error;
    EXPECT_FALSE(probe->sign);

    // There are three different refusals: no object has the name, the object lacks the wanted
    // component, or the type cannot be set from a name at all, as with Gizmo, which is not a
    // component.
    EXPECT_FALSE(F("sign").setText(probe, "ghost", error));
    EXPECT_EQ(error, "Probe.sign expects an object name or null, and there is no object named 'ghost'");
    EXPECT_FALSE(F("helper").setText(probe, "sign", error));
    EXPECT_EQ(error, "Probe.helper refers to a component, and object 'sign' has none of that type");
    EXPECT_FALSE(F("gizmo").setText(probe, "sign", error));
    EXPECT_EQ(error, "Probe.gizmo cannot be set from text");
}

TEST_F(InspectorTest, CallDispatchesByNameAndChecksTheArgument) {
    std::string error;
    // Call returns true when the operation exists and the argument fits. The error text is filled
    // in for refusals.
    EXPECT_TRUE(ty::Inspector::Call(*probe, "Ping", {}, error)) << error;
    EXPECT_TRUE(ty::Inspector::Call(*probe, "Add", 4, error)) << error;
    EXPECT_TRUE(ty::Inspector::Call(*probe, "Say", std::string("hi"), error)) << error;
    EXPECT_TRUE(ty::Inspector::Call(*probe, "Shout", std::string("HEY"), error)) << error;
    EXPECT_TRUE(ty::Inspector::Call(*probe, "Toggle", true, error)) << error;
    EXPECT_EQ(probe->calls, "Ping;Say hi;Shout HEY;");
    // Count began at 3, and Add was given 4.
    EXPECT_EQ(probe->count, 7);
    EXPECT_TRUE(probe->on);

    struct Refusal {
        const char* op;
        ty::OpArg arg;
        const char* error;
    };
    // The kinds must match exactly, with no conversion: the text "4" is not taken as an int, nor
    // the number 1 as a bool. A surplus argument is refused just like a missing one.
    const Refusal refusals[] = {
        {"Nope", {}, "Probe has no operation 'Nope'"},
        {"Add", {}, "Probe.Add takes an int argument, given no argument"},
        {"Add", std::string("4"), "Probe.Add takes an int argument, given a string argument"},
        {"Ping", 1, "Probe.Ping takes no argument, given an int argument"},
        {"Toggle", 1, "Probe.Toggle takes a bool argument, given an int argument"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.op);
        EXPECT_FALSE(ty::Inspector::Call(*probe, r.op, r.arg, error));
        EXPECT_EQ(error, r.error);
    }
    // Still 7, so the refused Add did not run; had "4" been converted, the count would be 11.
    EXPECT_EQ(probe->count, 7);
    // A refusal is handed back through the error text and is not logged, which leaves it to the
    // caller to report.
    EXPECT_TRUE(Errors().empty());

    // An unregistered class has no table.
    Helper& h = *helperObject->GetComponent<Helper>();
    // Helper is a component like Probe but was never registered, so the call fails before any
    // operation is looked up.
    EXPECT_FALSE(ty::Inspector::Call(h, "Ping", {}, error));
    EXPECT_EQ(error, "class Helper has no inspector table");
}

TEST_F(InspectorTest, ExceptionsFromOperationsAreLoggedLikeCallbacks) {
    std::string error;
    // True although the operation throws: the result says that the call was dispatched, not that
    // it succeeded. The exception ends in the log under the class and operation name.
    EXPECT_TRUE(ty::Inspector::Call(*probe, "Explode", {}, error));
    EXPECT_TRUE(ty::Inspector::Call(*probe, "UseSign", {}, error));  // sign not set
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "error: Probe.Explode: boom");
    // Only the prefix is compared, which leaves the wording of the missing-object message open.
    EXPECT_EQ(errors[1].rfind("error: Probe.UseSign: ", 0), 0u) << errors[1];
    // The game goes on: later calls work.
    EXPECT_TRUE(ty::Inspector::Call(*probe, "Add", 1, error));
    // Count began at 3, and the failed operations before did not touch it.
    EXPECT_EQ(probe->count, 4);
}

TEST_F(InspectorTest, ResolvePrefersTheInstanceThenSearchesActiveObjects) {
    // Comes straight from the registered instance, which SetUp pointed at this probe.
    EXPECT_EQ(ty::Inspector::Resolve("Probe"), probe);
    EXPECT_EQ(ty::Inspector::Resolve("Unknown"), nullptr);
    // The class has a table, but no object carries it yet; that gives null, just as an unknown
    // name does.
    EXPECT_EQ(ty::Inspector::Resolve("Wanderer"), nullptr);

    ty::Scene& scene = ty::SceneManager::GetActiveScene();
    ty::GameObject& hidden = scene.CreateObject("hidden");
    hidden.AddComponent<Wanderer>().id = 1;
    // Created first, so a search that ignored the active state would return id 1.
    hidden.SetActive(false);
    ty::GameObject& parent = scene.CreateObject("parent");
    ty::GameObject& child = parent.CreateChild("child");
    child.AddComponent<Wanderer>().id = 2;
    ty::GameObject& shown = scene.CreateObject("shown");
    shown.AddComponent<Wanderer>().id = 3;
    engine->Frame(1.0f / 60.0f);

    // Resolve returns a general pointer. The cast gives null for a wrong class, which the next
    // check would catch.
    auto* w = dynamic_cast<Wanderer*>(ty::Inspector::Resolve("Wanderer"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->id, 2);  // the inactive object's is skipped
    // The child itself is not switched off, but an inactive parent makes it inactive too, so the
    // search moves on to the object created last.
    parent.SetActive(false);
    w = dynamic_cast<Wanderer*>(ty::Inspector::Resolve("Wanderer"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->id, 3);

    // Without a live instance, Probe is found by search too; once it is gone, nothing is.
    Probe::Instance = nullptr;
    EXPECT_EQ(ty::Inspector::Resolve("Probe"), probe);
    ty::Destroy(probe->gameObject());
    // Destroying takes effect during the frame. From here on the fixture's probe pointer must not
    // be used, and TearDown does not touch it.
    engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(ty::Inspector::Resolve("Probe"), nullptr);
}
