// Name-to-texture resolution for images.
#include "runtime/ui/TextureSlot.h"

#include "runtime/log/Log.h"
#include "runtime/ui/UiTextures.h"

namespace rt {

const TexturePtr& TextureSlot::Resolve(const std::string& name, std::string_view owner) {
    if (explicit_ && name == resolvedName_) return texture_;
    explicit_ = false;
    const bool renamed = name != resolvedName_;
    // A name that found nothing is tried again only when the lookup changes, not every frame.
    if (!renamed && (texture_ || name.empty() || generation_ == UiTextures::generation())) return texture_;
    if (renamed) {
        resolvedName_ = name;
        reported_ = false;
    }
    generation_ = UiTextures::generation();
    texture_ = UiTextures::Find(name);
    if (!texture_ && !name.empty() && !reported_) {
        reported_ = true;
        Log::Error("Image on '" + std::string(owner) + "': no texture named '" + name + "'; drawn in plain colour");
    }
    return texture_;
}

void TextureSlot::Set(TexturePtr texture, const std::string& currentName) {
    texture_ = std::move(texture);
    resolvedName_ = currentName;
    explicit_ = true;
}

}  // namespace rt
