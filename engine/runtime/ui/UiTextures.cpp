// The texture lookup hook for interface images.
#include "runtime/ui/UiTextures.h"

#include "runtime/render/Assets.h"
#include "runtime/scene/Engine.h"

namespace rt {
namespace {
// Keeps the resolver and a change counter in state held by the engine; lookups go to the resolver,
// or to Assets when it is empty.
struct State {
    UiTextures::Resolver resolver;
    unsigned generation = 1;
};
State& S() { return Engine::Get().ModuleState<State>(); }
}  // namespace

void UiTextures::SetResolver(Resolver resolver) {
    S().resolver = std::move(resolver);
    // Textures found through the previous resolver may differ now, so holders comparing
    // generations must look again.
    ++S().generation;
}

UiTextures::Resolver UiTextures::CurrentResolver() { return S().resolver; }

TexturePtr UiTextures::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    return S().resolver ? S().resolver(name) : Assets::GetTexture(name);
}

void UiTextures::Changed() { ++S().generation; }
unsigned UiTextures::generation() { return S().generation; }

}  // namespace rt
