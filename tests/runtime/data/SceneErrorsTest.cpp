// Malformed scene and template files: each is refused whole with one error text naming the file,
// the object path and the field.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ContentFolder.h"
#include "DataTestTypes.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"

namespace {

// Checks that the scene loader turns malformed input into a null scene and a precise error text. A
// table of small JSON scenes, built by the string helpers below, is written row by row to a
// throwaway folder and loaded, and the error is searched for the row's expected words. A second
// test takes one valid scene and swaps each of its values in turn for a wrong one, asking only
// that a refusal names the file. The last two cover scene names that are not valid and an engine
// that must keep its running scene when the next one fails to load.
struct BadCase {
    // Goes into the scoped trace, so a failed check says which row it came from.
    const char* what;
    // Left empty, the file is not written at all, which is how the missing file row works.
    std::string scene;                                      // content/scenes/S.json
    std::vector<std::pair<std::string, std::string>> more;  // other files (templates)
    // Matched as a substring, so a row can pin down the whole text from file to field or just the
    // part that matters. Rewording a loader message means updating the rows that quote it.
    std::string fragment;                                   // the error must contain it
};

// The list is pasted in as raw text, so a caller can pass something that is no object at all:
// Objects("7") gives {"objects": [7]}, which is reported as objects[0] because there is no name to
// build a path from.
std::string Objects(const std::string& list) { return "{\"objects\": [" + list + "]}"; }
// The text lands right after the type key and its comma, so it must hold at least one field; an
// empty one would leave a trailing comma and fail as bad JSON instead. The object is always A,
// which is why errors from these rows name /A#DataProbe.
std::string Probe(const std::string& fields) {
    return Objects(R"({"name": "A", "components": [{"type": "DataProbe", )" + fields + "}]}");
}
// A: a probe whose field refers to something among B, B/Kid, B/Kid/Grand, two Twins.
std::string RefScene(const std::string& field) {
    // Each neighbour is there for a kind of failure. Two roots named Twin make "/Twin" ambiguous.
    // B carries a DataMarker but no DataProbe, so it serves both for a component of the wrong type
    // and for an event target that lacks its component. Kid has no components, so
    // "/B/Kid#DataProbe" finds the object and then nothing on it. Relative paths start at A, so
    // "Nope/Deeper" is looked up under '/A'.
    return Objects(R"({"name": "A", "components": [{"type": "DataProbe", )" + field + R"(}]},
        {"name": "B", "components": [{"type": "DataMarker"}], "children": [{"name": "Kid", "children": [{"name": "Grand"}]}]},
        {"name": "Twin"}, {"name": "Twin"})");
}
// Used to cross the limit of 64 components by a known amount. Markers(65) has indices 0 to 64, so
// components[64] is the first one too many. With 40 from a template and 30 in the scene, the
// scene's indices 0 to 23 fill the object up to 64 and components[24] is refused.
std::string Markers(int n) {
    std::string s;
    // The separator is wrapped in std::string because two plain character pointers cannot be
    // added. It is empty for the first entry, so no comma leads the list.
    for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + R"({"type": "DataMarker"})";
    return s;
}
// Builds from the innermost object outwards, giving levels + 1 objects in a single chain. Each
// wrap adds two levels of JSON, an object and an array, and the innermost object and the outer
// frame add three more: Nested(120) is 243 deep. That stays under the JSON limit of 256 while
// passing the limit of 100 objects, so the row meets the object limit. From 127 levels on the text
// would be 257 deep and meet the JSON limit instead.
std::string Nested(int levels) {
    std::string s = R"({"name": "L"})";
    for (int i = 0; i < levels; ++i) s = R"({"name": "L", "children": [)" + s + "]}";
    return Objects(s);
}

// A row is a label, the scene text, any templates it needs and a piece of the expected error. For
// faults inside templates the expected text follows the chain of files: the nested template row
// starts at S.json, goes on to Outer.json and ends at the field in Inner.json. The cycle rows list
// the templates in the order they were entered, and a reference to "@templates/Ego" from within
// Ego counts as a cycle just as placing it would.
std::vector<BadCase> Cases() {
    // Shared by the override rows. The root has a DataProbe and the child Glow has no components,
    // so "Glow#DataMarker" gets as far as the object and fails on the component, while
    // "Nope#DataProbe" already fails on the object. A bad value in an override is blamed on the
    // scene, as /Rig#DataProbe in S.json, since the template itself is sound.
    const std::string platform = R"({"components": [{"type": "DataProbe"}], "children": [{"name": "Glow"}]})";
    return {
        // Files and JSON
        {"missing file", "", {}, "content/scenes/S.json: no such file"},
        {"syntax error with line",
         "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
         {},
         "content/scenes/S.json: line 3, column 18: bad JSON"},
        {"unterminated comment", "{\"objects\": []} /* never closed", {}, "content/scenes/S.json: line 1"},
        {"duplicate key", Objects(R"({"name": "A", "name": "B"})"), {}, "duplicate key 'name' in objects[0]"},
        {"deep JSON nesting", std::string(100000, '['), {}, "nested deeper than 256 levels"},
        {"unknown asset", Probe(R"("look": "gold")"), {}, "field 'look': no ProbeAsset named 'gold'"},
        {"asset not named by text", Probe(R"("look": 3)"), {}, "field 'look': expected the name of a ProbeAsset, got 3"},
        {"number beyond double", Probe(R"("ratio": 1e400)"), {}, "bad JSON: number overflow"},
        {"top level not an object", "[1, 2]", {}, "content/scenes/S.json: expected {\"objects\": [...]}"},
        {"objects not a list", R"({"objects": "A"})", {}, "field 'objects': expected an array, got \"A\""},
        {"unknown top-level key", R"({"objects": [], "lights": 3})", {}, "unknown field 'lights'"},
        // Objects
        {"object not an object", Objects("7"), {}, "S.json: objects[0]: expected an object, got 7"},
        {"unknown object field", Objects(R"({"name": "A", "colour": 1})"), {}, "S.json: /A: unknown field 'colour'"},
        {"name with a slash", Objects(R"({"name": "A/B"})"), {}, "objects[0]: field 'name': '/' and '#' are kept"},
        {"layer out of range",
         Objects(R"({"name": "A", "layer": 40})"),
         {},
         "/A: field 'layer': expected a layer from 0 to 31"},
        {"position too short",
         Objects(R"({"name": "A", "position": [1, 2]})"),
         {},
         "/A: field 'position': expected an array of 3 numbers, got an array of 2"},
        {"rotation of the wrong shape",
         Objects(R"({"name": "A", "rotation": {"x": 1}})"),
         {},
         "/A: field 'rotation': expected Euler degrees [x, y, z] or a quaternion"},
        {"zero quaternion",
         Objects(R"({"name": "A", "rotation": {"x": 0, "y": 0, "z": 0, "w": 0}})"),
         {},
         "a quaternion of length 0"},
        {"components not a list",
         Objects(R"({"name": "A", "components": 5})"),
         {},
         "/A: field 'components': expected an array, got 5"},
        {"children not a list",
         Objects(R"({"name": "A", "children": {}})"),
         {},
         "/A: field 'children': expected an array"},
        {"child not an object",
         Objects(R"({"name": "A", "children": [null]})"),
         {},
         "/A: children[0]: expected an object"},
        {"objects nested too deep", Nested(120), {}, "objects nested deeper than 100"},
        {"too many components", Objects(R"({"name": "A", "components": [)" + Markers(65) + "]}"), {},
         "/A: components[64]: more than 64 components on one object"},
        {"too many components with the template's",
         Objects(R"({"name": "A", "template": "Many", "components": [)" + Markers(30) + "]}"),
         {{"templates/Many.json", R"({"components": [)" + Markers(40) + "]}"}},
         "/A: components[24]: more than 64 components on one object, with those of its template"},
        // Components and fields
        {"unknown component type",
         Objects(R"({"name": "A", "components": [{"type": "Nope"}]})"),
         {},
         "S.json: /A: components[0]: unknown component type 'Nope'"},
        {"component without type",
         Objects(R"({"name": "A", "components": [{"count": 1}]})"),
         {},
         "/A: components[0]: expected a \"type\""},
        {"abstract component",
         Objects(R"({"name": "A", "components": [{"type": "DataAbstract"}]})"),
         {},
         "component type 'DataAbstract' cannot be created"},
        {"unknown field", Probe(R"("speed": 1)"), {}, "S.json: /A#DataProbe: unknown field 'speed' of DataProbe"},
        {"fields not an object",
         Probe(R"("fields": [1])"),
         {},
         "/A#DataProbe: expected an object of fields, got an array of 1"},
        {"field given twice", Probe(R"("count": 1, "fields": {"count": 2})"), {}, "field 'count' given twice"},
        {"float given text",
         Objects(
             R"({"name": "Rig", "children": [{"name": "Tower", "components": [{"type": "DataProbe", "ratio": "fast"}]}]})"),
         {},
         "content/scenes/S.json: /Rig/Tower#DataProbe: field 'ratio': expected a number, got \"fast\""},
        {"float out of float range",
         Probe(R"("ratio": 1e300)"),
         {},
         "field 'ratio': expected a number within float range"},
        {"int given a fraction", Probe(R"("count": 2.5)"), {}, "field 'count': expected an integer, got 2.5"},
        {"int out of range", Probe(R"("count": 3000000000)"), {}, "field 'count': expected an integer from"},
        {"bool given text", Probe(R"("flag": "yes")"), {}, "field 'flag': expected true or false, got \"yes\""},
        {"text given number", Probe(R"("label": 4)"), {}, "field 'label': expected a text, got 4"},
        {"vector element not a number",
         Probe(R"("offset": [1, "2", 3])"),
         {},
         "field 'offset': expected an array of 3 numbers"},
        {"colour component above 1",
         Probe(R"("tint": [1.5, 0, 0])"),
         {},
         "field 'tint': colour components go from 0 to 1"},
        {"colour bad hex", Probe(R"("tint": "#12345g")"), {}, "field 'tint': expected a colour"},
        {"enum unknown member",
         Probe(R"("mode": "Sleepy")"),
         {},
         "field 'mode': unknown member \"Sleepy\" of ProbeMode (Calm, Wild)"},
        {"enum value not a member", Probe(R"("mode": 3)"), {}, "field 'mode': 3 is not a member of ProbeMode"},
        {"struct unknown field",
         Probe(R"("timer": {"delai": 1})"),
         {},
         "field 'timer': unknown field 'delai' of ProbeTimer"},
        {"struct field wrong",
         Probe(R"("timer": {"mode": "Wild", "delay": []})"),
         {},
         "field 'timer.delay': expected a number, got an empty array"},
        {"array element wrong",
         Probe(R"("timers": [{}, {"marks": [1, "x"]}])"),
         {},
         "field 'timers[1].marks[1]': expected an integer, got \"x\""},
        {"array given object",
         Probe(R"("weights": {"a": 1})"),
         {},
         "field 'weights': expected an array, got an object"},
        // References
        {"reference not text", RefScene(R"("other": 5)"), {}, "field 'other': expected a reference text or null"},
        {"absolute reference missing",
         RefScene(R"("other": "/Nope")"),
         {},
         "/A#DataProbe: field 'other': reference '/Nope': no object 'Nope' among the file's roots"},
        {"relative reference missing",
         RefScene(R"("other": "Nope/Deeper")"),
         {},
         "reference 'Nope/Deeper': no object 'Nope' under '/A'"},
        {"ambiguous reference", RefScene(R"("other": "/Twin")"), {}, "reference '/Twin': 2 objects named 'Twin'"},
        {"climbing above the roots", RefScene(R"("other": "../..")"), {}, "'..' climbs above the file's roots"},
        {"empty part in a path", RefScene(R"("other": "/B//Kid")"), {}, "an empty name in the path"},
        {"component named for an object field",
         RefScene(R"("other": "/B#DataMarker")"),
         {},
         "'#DataMarker' names a component, but the field takes an object"},
        {"component missing",
         RefScene(R"("peer": "/B/Kid#DataProbe")"),
         {},
         "field 'peer': reference '/B/Kid#DataProbe': no DataProbe on '/B/Kid'"},
        {"component of the wrong type",
         RefScene(R"("peer": "/B#DataMarker")"),
         {},
         "the DataMarker on '/B' is not a DataProbe"},
        {"unknown component in a reference",
         RefScene(R"("anyComponent": "/B#Nope")"),
         {},
         "unknown component type 'Nope'"},
        {"list element reference missing",
         RefScene(R"("targets": ["/B", "/C"])"),
         {},
         "field 'targets[1]': reference '/C'"},
        {"bad template reference",
         RefScene(R"("other": "@templates/../../etc/passwd")"),
         {},
         "template '../../etc/passwd': not a valid template name"},
        {"other '@' reference", RefScene(R"("other": "@scenes/S")"), {}, "expected '@templates/Name'"},
        // Events
        {"event not a list", RefScene(R"("onFire": {"target": "/A"})"), {}, "field 'onFire': expected a list of calls"},
        {"event unknown method",
         RefScene(R"("onFire": [{"target": "/A", "component": "DataProbe", "method": "Explode"}])"),
         {},
         "field 'onFire[0]': DataProbe has no method 'Explode' (it has Ping, SetCount"},
        {"event unknown component",
         RefScene(R"("onFire": [{"target": "/A", "component": "Ghost", "method": "Ping"}])"),
         {},
         "field 'onFire[0]': unknown component type 'Ghost'"},
        {"event argument of the wrong kind",
         RefScene(R"("onFire": [{"target": "/A", "component": "DataProbe", "method": "SetCount", "arg": "three"}])"),
         {},
         "field 'onFire[0].arg': expected an integer, got \"three\""},
        {"event argument missing",
         RefScene(R"("onFire": [{"target": "/A", "component": "DataProbe", "method": "SetLabel"}])"),
         {},
         "DataProbe.SetLabel takes an argument"},
        {"event argument where none is taken",
         RefScene(R"("onFire": [{"target": "/A", "component": "DataProbe", "method": "Ping", "arg": 1}])"),
         {},
         "DataProbe.Ping takes no argument"},
        {"event target lacks the component",
         RefScene(R"("onFire": [{"target": "/B", "component": "DataProbe", "method": "Ping"}])"),
         {},
         "field 'onFire[0].target': reference '/B': '/B' has no DataProbe for method 'Ping'"},
        {"event target missing",
         RefScene(R"("onFire": [{"target": "/Nope", "component": "DataProbe", "method": "Ping"}])"),
         {},
         "field 'onFire[0].target': reference '/Nope': no object 'Nope'"},
        {"event object argument missing",
         RefScene(R"("onFire": [{"target": "/A", "component": "DataProbe", "method": "Aim", "arg": "/Gone"}])"),
         {},
         "field 'onFire[0].arg': reference '/Gone'"},
        {"event call unknown key",
         RefScene(R"("onFire": [{"target": "/A", "component": "DataProbe", "method": "Ping", "when": 1}])"),
         {},
         "unknown field 'when' of a call"},
        // Templates and overrides
        {"template missing",
         Objects(R"({"name": "P", "template": "Ghost"})"),
         {},
         "S.json: /P: field 'template': template 'Ghost': content/templates/Ghost.json: no such file"},
        {"template not a name",
         Objects(R"({"name": "P", "template": 3})"),
         {},
         "field 'template': expected a template name"},
        {"template with a bad field",
         Objects(R"({"name": "P", "template": "Bad"})"),
         {{"templates/Bad.json", R"({"components": [{"type": "DataProbe", "count": "many"}]})"}},
         "content/templates/Bad.json: /Bad#DataProbe: field 'count': expected an integer, got \"many\""},
        {"template cycle",
         Objects(R"({"name": "P", "template": "CycA"})"),
         {{"templates/CycA.json", R"({"children": [{"template": "CycB"}]})"},
          {"templates/CycB.json", R"({"children": [{"template": "CycA"}]})"}},
         "template cycle: CycA -> CycB -> CycA"},
        {"template placing itself",
         Objects(R"({"name": "P", "template": "Self"})"),
         {{"templates/Self.json", R"({"children": [{"template": "Self"}]})"}},
         "template cycle: Self -> Self"},
        {"template referencing itself",
         Objects(R"({"name": "P", "template": "Ego"})"),
         {{"templates/Ego.json", R"({"components": [{"type": "DataProbe", "other": "@templates/Ego"}]})"}},
         "template cycle: Ego -> Ego"},
        {"overrides without a template",
         Objects(R"({"name": "A", "overrides": {}})"),
         {},
         "/A: field 'overrides': only an object placed from a template takes overrides"},
        {"override of a missing child",
         Objects(R"({"name": "P", "template": "Plat", "overrides": {"Nope#DataProbe": {}}})"),
         {{"templates/Plat.json", platform}},
         "/P: override 'Nope#DataProbe': no object 'Nope' under '/P'"},
        {"override of a missing component",
         Objects(R"({"name": "P", "template": "Plat", "overrides": {"Glow#DataMarker": {"probe": null}}})"),
         {{"templates/Plat.json", platform}},
         "/P: override 'Glow#DataMarker': no DataMarker on '/P/Glow'"},
        {"override with a bad value",
         Objects(R"({"name": "Rig", "template": "Plat", "overrides": {"#DataProbe": {"ratio": "fast"}}})"),
         {{"templates/Plat.json", platform}},
         "content/scenes/S.json: /Rig#DataProbe: field 'ratio': expected a number, got \"fast\""},
        {"override of an unknown object field",
         Objects(R"({"name": "P", "template": "Plat", "overrides": {"Glow": {"name": "X"}}})"),
         {{"templates/Plat.json", platform}},
         "override 'Glow': unknown field 'name'"},
        {"override adding children that are no list",
         Objects(R"({"name": "P", "template": "Plat", "overrides": {"Glow": {"children": {"name": "X"}}}})"),
         {{"templates/Plat.json", platform}},
         "/P/Glow: field 'children': expected an array"},
        {"override adding a faulty child",
         Objects(R"({"name": "P", "template": "Plat", "overrides": {"Glow": {"children": [{"name": "X", "components": [{"type": "Nope"}]}]}}})"),
         {{"templates/Plat.json", platform}},
         "/P/Glow/X: components[0]: unknown component type 'Nope'"},
        {"override with a climbing path",
         Objects(R"({"name": "P", "template": "Plat", "overrides": {"../Q#DataProbe": {}}})"),
         {{"templates/Plat.json", platform}},
         "expected a path of child names from the template's root"},
        {"nested template's fault names its file",
         Objects(R"({"name": "R", "template": "Outer"})"),
         {{"templates/Outer.json", R"({"children": [{"name": "In", "template": "Inner"}]})"},
          {"templates/Inner.json", R"({"components": [{"type": "DataProbe", "offset": 1}]})"}},
         "content/scenes/S.json: /R: field 'template': template 'Outer': content/templates/Outer.json: /Outer/In: "
         "field 'template': template 'Inner': content/templates/Inner.json: /Inner#DataProbe: field 'offset'"},
    };
}

// Each row gets its own folder and loader, so a template written for one row cannot be found by
// another: the rows that expect a missing template depend on that. The checks are EXPECT and not
// ASSERT, so one failing row does not hide the results of those after it.
TEST(SceneErrors, EachMalformedFileIsRefusedWithItsError) {
    // Declared outside the loop, so it outlives the folder and loader of each row.
    rt::Engine engine;
    // The vector returned by Cases() is bound to the range directly, which keeps it alive for the
    // whole loop; the references to its rows stay valid.
    for (const BadCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        ContentFolder content;
        if (!c.scene.empty()) content.Write("scenes/S.json", c.scene);
        for (const auto& [path, text] : c.more) content.Write(path, text);
        rt::SceneLoader loader(content.dir());
        // Fresh for each row, so text left from the row before cannot satisfy the search below.
        std::string error;
        EXPECT_EQ(loader.Load("S", error), nullptr);
        EXPECT_NE(error.find(c.fragment), std::string::npos) << "error was: " << error;
        // Setting SHOW_ERRORS to anything, even an empty value, prints the full texts, which helps
        // when choosing the fragment for a new row.
        if (getenv("SHOW_ERRORS")) printf("%s\n", error.c_str());
    }
}

// A scene using every feature, each '$' a value slot that can be swapped for a hostile one.
std::string SlotScene(const std::vector<std::string>& values) {
    // Has 24 slots, filled strictly by position. A slot added here needs a value at the same place
    // in the list of valid values, or all the values after it shift into the wrong fields.
    std::string s = R"({"objects": [{"name": $, "tag": $, "layer": $, "active": $, "position": $, "rotation": $,
        "scale": $, "components": [{"type": $, "flag": $, "count": $, "ratio": $, "tint": $, "turn": $, "mode": $,
        "timer": $, "timers": $, "grid": $, "other": $, "peer": $, "targets": $, "onFire": $}], "children": $},
        {"name": "P", "template": $, "overrides": $}]})";
    // There must be as many values as slots. With too many, find returns npos and replace throws
    // std::out_of_range; with too few, a '$' is left over and the text is no longer JSON.
    size_t at = 0;
    for (const std::string& v : values) {
        at = s.find('$', at);
        s.replace(at, 1, v);
        // Continues behind the inserted text, so a '$' inside a value would not be taken for the
        // next slot.
        at += v.size();
    }
    return s;
}

// Tries 22 wrong values in each of 24 slots, 528 loads in all. The outcome of a swap is not fixed
// in advance: the load may succeed or be refused, but it must come back, and a refusal must carry
// an error that starts with the scene's file.
TEST(SceneErrors, WrongTypesEverywhereNeverCrash) {
    rt::Engine engine;
    // In the order of the slots, and dependent on one another: "Kid" in the field other is the
    // child created by the children slot, "/P#DataProbe" needs the template Plat, and ".." inside
    // the override climbs from Glow to P. Swapping one value can therefore also break a reference
    // held in another slot.
    const std::vector<std::string> valid = {
        R"("A")",
        R"("T")",
        "3",
        "true",
        "[1, 2, 3]",
        "[0, 90, 0]",
        "[1, 1, 1]",
        R"("DataProbe")",
        "false",
        "4",
        "0.5",
        R"("#ff0000")",
        R"({"x": 0, "y": 0, "z": 0, "w": 1})",
        R"("Wild")",
        R"({"mode": "Calm", "delay": 1, "marks": [1]})",
        R"([{"delay": 2}])",
        "[[1, 2]]",
        R"("Kid")",
        R"("/P#DataProbe")",
        R"(["/A", "Kid"])",
        R"([{"target": "/P", "component": "DataProbe", "method": "SetCount", "arg": 2}])",
        R"([{"name": "Kid"}])",
        R"("Plat")",
        R"({"Glow#DataProbe": {"count": 5, "other": "..", "targets": ["/A"]}, "Glow": {"active": false}})"};
    // Covers each JSON type, integers at the ends of the signed and unsigned 64-bit ranges, empty
    // names and keys, references that are odd or of the wrong kind, and containers with the wrong
    // content. Some are valid in certain slots: [1, 2, 3] is exactly what position already holds,
    // and true is what active holds.
    const std::vector<std::string> hostile = {"null",
                                              "true",
                                              "-1",
                                              "2.5",
                                              "1e300",
                                              "-9223372036854775808",
                                              "18446744073709551615",
                                              R"("")",
                                              R"("x")",
                                              R"("/A/Kid/..")",
                                              R"("#DataProbe")",
                                              R"("@templates/Plat#DataMarker")",
                                              "[]",
                                              "[1, 2, 3]",
                                              R"([null, {}, []])",
                                              "{}",
                                              R"({"x": []})",
                                              R"({"": {}})",
                                              R"({"#": 1})",
                                              R"({"Glow#DataProbe": 3})",
                                              R"([{"target": "."}])",
                                              R"([[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]])"};
    // One folder and one loader serve the whole sweep. The template is written once, while S.json
    // is overwritten before each load, so the loader has to read the scene anew every time for the
    // swaps to have an effect.
    ContentFolder content;
    // Both the root and Glow need a DataProbe here, the root for the reference "/P#DataProbe" and
    // Glow for the override "Glow#DataProbe".
    content.Write(
        "templates/Plat.json",
        R"({"components": [{"type": "DataProbe"}], "children": [{"name": "Glow", "components": [{"type": "DataProbe"}]}]})");
    rt::SceneLoader loader(content.dir());
    std::string error;
    content.Write("scenes/S.json", SlotScene(valid));
    // The unchanged scene has to load first. If it did not, the swaps could all be refused for
    // that same reason and the loop would show nothing, so this is an ASSERT that ends the test.
    ASSERT_NE(loader.Load("S", error), nullptr) << error;
    for (size_t slot = 0; slot < valid.size(); ++slot)
        for (const std::string& bad : hostile) {
            // Starts from a new copy of the valid values, so exactly one slot differs at a time.
            std::vector<std::string> values = valid;
            values[slot] = bad;
            content.Write("scenes/S.json", SlotScene(values));
            // The string is shared by all the loads; clearing it makes sure that the text checked
            // below was set by this one.
            error.clear();
            if (!loader.Load("S", error)) {
                // Searching backwards from position 0 can match only at the very start, so this is
                // a test for a prefix. It also catches a refusal that gives no reason: in an empty
                // text rfind returns npos, which is not 0.
                EXPECT_EQ(error.rfind("content/scenes/S.json: ", 0), 0u)
                    << "slot " << slot << " = " << bad << ": " << error;
            }
        }
}

// Covers a path that climbs, an absolute one, an empty name, an empty part, a backslash and a
// control character.
TEST(SceneErrors, UnsafeSceneNamesNeverReachTheFileSystem) {
    ContentFolder content;
    // A well-formed scene placed one level above scenes, where "../secret" points, so its content
    // gives no cause for a refusal.
    content.Write("secret.json", R"({"objects": []})");
    rt::SceneLoader loader(content.dir());
    for (const char* name : {"../secret", "/etc/passwd", "", "a//b", "scenes\\x", "S\n"}) {
        std::string error;
        EXPECT_EQ(loader.Load(name, error), nullptr) << name;
        // A null result alone would not be enough, because a missing file gives one too. The
        // wording shows that the name itself was turned down.
        EXPECT_NE(error.find("is not a valid scene name"), std::string::npos) << error;
    }
}

// Loads a good scene, then one that fails, and checks that the engine still runs the first: its
// name is active, its object can be found, and nothing of the second has appeared.
TEST(SceneErrors, ABrokenSceneKeepsTheRunningOne) {
    ContentFolder content;
    content.Write("scenes/Good.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "DataProbe"}]}]})");
    // Broken only at the reference pass, after every object was built.
    content.Write("scenes/Bad.json",
                  R"({"objects": [{"name": "X", "components": [{"type": "DataProbe", "other": "/Y"}]}]})");
    // Declared after the folder and so destroyed before it; the files stay in place for as long as
    // the engine lives.
    rt::Engine engine;
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>(content.dir()));
    ASSERT_TRUE(engine.LoadSceneNow("Good"));
    // LoadSceneNow returns just a bool here, so the loader's error text is looked for in the log.
    // The capture has to exist before the failing load.
    rt::LogCapture log;
    EXPECT_FALSE(engine.LoadSceneNow("Bad"));
    EXPECT_TRUE(log.Contains("content/scenes/Bad.json: /X#DataProbe: field 'other': reference '/Y'"));
    EXPECT_EQ(engine.activeSceneName(), "Good");
    EXPECT_NE(engine.Find("Keeper"), nullptr);
    // X was already built when its reference to /Y failed, so finding it here would mean that a
    // half-loaded scene had leaked into the running one.
    EXPECT_EQ(engine.Find("X"), nullptr);
}

}  // namespace
