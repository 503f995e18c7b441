// The texture lookup hook for interface images.
#include "runtime/ui/UiTextures.h"

namespace rt {
namespace {
struct State {
    UiTextures::Resolver resolver;
    unsigned generation = 1;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void UiTextures::SetResolver(Resolver resolver) {
    S().resolver = std::move(resolver);
    ++S().generation;
}

TexturePtr UiTextures::Find(std::string_view name) {
    if (name.empty() || !S().resolver) return nullptr;
    return S().resolver(name);
}

void UiTextures::Changed() { ++S().generation; }
unsigned UiTextures::generation() { return S().generation; }

}  // namespace rt
