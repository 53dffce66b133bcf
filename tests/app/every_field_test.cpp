// Every component type of the app and the engine, in one scene that sets
// every author-set field to a value other than its default
// (every_field/scenes/EveryField.json): the scene loads and runs, and each
// value reaches the dump as the scene gave it, unless the component itself
// sets the field when it is created or starts (listed below, with why).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "host/app_components.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/registration.h"
#include "support/dumped_run.h"

namespace bookar::test_support {
namespace {

using Json = nlohmann::json;
// Both the tests and the run read the scene from this folder, so values are compared with the very
// file that was loaded. The two tests lean on each other: the first proves that the scene names
// every registered field, which lets the second walk the scene alone and still cover them all.
const std::filesystem::path everyFieldContent = std::filesystem::path(BOOKAR_SOURCE_DIR) / "tests/app/every_field";

// "OBJECT.FIELD": why the value in the dump is the component's own.
const std::map<std::string, std::string> writtenByTheComponent = {
    {"DisplayCountry.labelStyle", "replaced before the first frame by its density folder's version (none here)"},
    {"DisplayCountry.inputfieldStyle", "replaced before the first frame by its density folder's version"},
    {"LoadingIndicator.loadingIndicatorTex", "replaced before the first frame by its density folder's version"},
    {"MarkerAnchor.anchor", "set to the object's own transform before the first frame"},
    {"ScreenCtrl.currentLevel", "chosen from the screen density when created"},
    {"ScreenCtrl.matrix", "rebuilt in the first frame from its angle, centre and scale"},
    {"ZoomPitch.magnitude", "a read-out of the model's scale, written every frame"},
    {"control.movementZ", "this frame's joystick deflection"},
    {"languageSelector.pageSaved", "the system language's text, set when created"},
    {"languageSelector.samplePage", "the system language's text, set when created"},
    {"languageSelector.OK", "the system language's text, set when created"},
    {"languageSelector.error", "the system language's text, set when created"},
    {"languageSelector.internetError", "the system language's text, set when created"},
    {"languageSelector.dismiss", "the system language's text, set when created"},
    {"shareController.myImage", "the object tagged \"screenShotFrame\", found when the scene starts (none here)"},
    {"websiteSelection.site", "chosen from the stored country before the first frame"},
};

// Parsing throws when the file is missing or malformed, so a test cannot pass on an empty scene.
Json readFixture() {
    std::ifstream in(everyFieldContent / "scenes" / "EveryField.json");
    return Json::parse(in);
}

// The member, or an empty value when it is absent.
const Json& member(const Json& value, const char* key) {
    // Static because a reference to it is returned. Being an empty object, it makes the callers'
    // loops run zero times. Otherwise the result points into the value passed in, which must
    // outlive it.
    static const Json none = Json::object();
    return value.contains(key) ? value[key] : none;
}

// The dump writes a resource by its name where the scene gave its path
// (fonts, atlases, images), and floats as the nearest 32-bit float.
bool sameValue(const Json& given, const Json& dumped) {
    // The slash makes the name match a whole last path segment: a given fonts/Title matches a
    // dumped Title, but fonts/SubTitle does not.
    if (given.is_string() && dumped.is_string())
        return given == dumped || given.get<std::string>().ends_with("/" + dumped.get<std::string>());
    // The tolerance is absolute up to 1 and relative above it. A given 0.1 comes back from a
    // 32-bit float about 1.5e-9 off, well inside 1e-6; for 1000 the limit is 0.001. Integers and
    // floats compare with each other, so 2 equals 2.0.
    if (given.is_number() && dumped.is_number())
        return std::abs(given.get<double>() - dumped.get<double>()) <= 1e-6 * std::max(1.0, std::abs(given.get<double>()));
    if (given.is_array() && dumped.is_array()) {
        // Checked before the loop, which indexes both arrays up to the given one's size.
        if (given.size() != dumped.size()) return false;
        for (size_t i = 0; i < given.size(); ++i)
            if (!sameValue(given[i], dumped[i])) return false;
        return true;
    }
    if (given.is_object() && dumped.is_object()) {
        // With equal sizes, finding every given key in the dump also proves that the dump has no
        // extra ones.
        if (given.size() != dumped.size()) return false;
        for (const auto& [key, value] : given.items())
            if (!dumped.contains(key) || !sameValue(value, dumped[key])) return false;
        return true;
    }
    // Reached by booleans, nulls and values of different kinds; a number against a string is
    // unequal.
    return given == dumped;
}

// Fails when a component type or field is registered without being added to the scene, so new
// fields cannot slip past the dump test.
TEST(EveryField, TheSceneSetsEveryFieldOfEveryRegisteredType) {
    Registry registry;
    registerPlatformComponents(registry);
    registerAppComponents(registry);
    // Type name to the fields set for it, joined over all objects, so one type's fields may be
    // spread over several of them.
    std::map<std::string, std::set<std::string>> set;
    const Json scene = readFixture();
    for (const Json& object : scene["objects"])
        for (const Json& component : member(object, "components")) {
            // Indexing adds the type even when the component sets no fields, so a type without
            // fields still counts as present.
            std::set<std::string>& fields = set[component["type"]];
            for (const auto& [field, value] : member(component, "fields").items()) fields.insert(field);
        }
    for (const std::string& name : registry.names()) {
        SCOPED_TRACE(name);
        // Must come before the loop below, where indexing by name would add a missing type.
        EXPECT_TRUE(set.contains(name)) << "no object has a " << name;
        for (const FieldOf<Component>& field : registry.find(name)->fields)
            EXPECT_TRUE(set[name].contains(field.name)) << name << "." << field.name << " is not set";
    }
}

TEST(EveryField, EachValueReachesTheDump) {
    DumpedRun run;
    RunOptions options;
    options.content = {everyFieldContent};
    // One frame without input is enough: the components' starts and first-frame writes, which the
    // exceptions describe, have happened by then.
    ASSERT_EQ(run.run("EveryField", "[]", 1, options), 0) << run.output << run.errors;
    // The line must end after EveryField, so a run that went on to another scene stops the test
    // before its dump is compared.
    ASSERT_NE(run.output.find("summary: scenes visited: EveryField\n"), std::string::npos) << run.output;
    std::set<std::string> explained;
    const Json scene = readFixture();
    for (const Json& object : scene["objects"]) {
        const std::string path = object["name"];
        for (const Json& component : member(object, "components")) {
            // The object's name serves as its path in the dump, and the component is picked by
            // type.
            const Json& dumped = run.fields(path, component["type"]);
            for (const auto& [field, given] : member(component, "fields").items()) {
                const std::string where = path + "." + field;
                // An assertion that ends the test, because reading a missing key from a constant
                // JSON object is undefined. It comes before the exceptions, so those fields must
                // be in the dump too.
                ASSERT_TRUE(dumped.contains(field)) << where << " is missing from the dump";
                if (writtenByTheComponent.contains(where)) {
                    // Only the comparison is skipped; the name is noted for the check at the end.
                    explained.insert(where);
                    continue;
                }
                EXPECT_TRUE(sameValue(given, dumped[field])) << where << ": the scene gave " << given.dump()
                                                             << ", the dump shows " << dumped[field].dump();
            }
        }
    }
    // The set holds nothing but keys of the exception map, so equal sizes mean that each exception
    // was met. An entry left behind after a field or object is renamed fails here.
    EXPECT_EQ(explained.size(), writtenByTheComponent.size()) << "every exception names a field of the scene";
}

}  // namespace
}  // namespace bookar::test_support
