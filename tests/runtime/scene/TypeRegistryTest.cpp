// The registry of reflected types: a name means one type and a type has one name; a registration
// that breaks this is refused and leaves the registry as it was.
#include "runtime/input/Input.h"
#include "runtime/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

// This and Other have the same layout, so nothing but the C++ type itself can tell them apart when
// both ask for one name.
struct Registered {
    int value = 0;
};
struct Other {
    int value = 0;
};

// The registration runs during static initialisation, so the name is already taken when the tests
// start. Done() closes the chain.
const bool registered = rt::RegisterStruct<Registered>("RegistryTestStruct").Field("value", &Registered::value).Done();

TEST(TypeRegistryTest, ATakenNameOrATypeRegisteredAgainIsRefused) {
    const struct {
        const char* what;
        // The refused registrations stop at RegisterStruct, with no Field or Done, so the
        // exception has to come without those calls.
        std::function<void()> registration;
        const char* says;
    } cases[] = {
        {"a second type under a taken name", [] { rt::RegisterStruct<Other>("RegistryTestStruct"); },
         "type name 'RegistryTestStruct' is taken by another type"},
        {"the same type again", [] { rt::RegisterStruct<Registered>("RegistryTestStruct"); },
         "type 'RegistryTestStruct' is registered twice"},
        {"the same type under a second name", [] { rt::RegisterStruct<Registered>("RegistryTestAlias"); },
         "type 'RegistryTestAlias' is registered already as 'RegistryTestStruct'"},
    };
    for (const auto& c : cases) {
        try {
            c.registration();
            // ADD_FAILURE records the failure and goes on, so the state of the registry is still
            // checked after a registration that was wrongly accepted.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), c.says) << c.what;
        }
        // After each refusal the first registration must stand whole: same C++ type, still one
        // field, and no entry left behind for the alias or for Other.
        const rt::TypeInfo* info = rt::TypeRegistry::Find("RegistryTestStruct");
        ASSERT_NE(info, nullptr) << c.what;
        EXPECT_EQ(info->cpp, std::type_index(typeid(Registered))) << c.what;
        EXPECT_EQ(info->fields.size(), 1u) << c.what;
        EXPECT_EQ(rt::TypeRegistry::Find("RegistryTestAlias"), nullptr) << c.what;
        EXPECT_EQ(rt::TypeRegistry::Find(std::type_index(typeid(Other))), nullptr) << c.what;
    }
}

// Key fields in scene data need no registration by the game: the input module names the keys.
TEST(TypeRegistryTest, KeyNamesComeWithTheInputModule) {
    // The lookup goes by C++ type because the name used in scene data, KeyCode, differs from that
    // of the enum.
    const rt::TypeInfo* keys = rt::TypeRegistry::Find(std::type_index(typeid(rt::Key)));
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->name, "KeyCode");
    // A linear search over the name and value pairs; a missing name gives -1, which then fails the
    // comparison with the key's own value.
    const auto value = [&](std::string_view name) {
        for (const auto& [n, v] : keys->enumValues)
            if (n == name) return v;
        return -1;
    };
    EXPECT_EQ(value("S"), static_cast<int>(rt::Key::S));
    EXPECT_EQ(value("Escape"), static_cast<int>(rt::Key::Escape));
    EXPECT_EQ(value("Alpha1"), static_cast<int>(rt::Key::Alpha1));
    EXPECT_EQ(value("F12"), static_cast<int>(rt::Key::F12));
    // Comparing with Key::Count catches a key that was added to the enum before Count but given no
    // name.
    EXPECT_EQ(keys->enumValues.size(), static_cast<size_t>(rt::Key::Count));
}

}  // namespace
