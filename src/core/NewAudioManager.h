// Plays the game's sound effects by name on the objects that emit them; tracks looping effects so
// that they can be stopped by name. The first manager created holds the effect list for the run.
#pragma once

#include "core/AudioFile.h"

#include "runtime/audio/AudioSource.h"
#include "runtime/scene/Component.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class NewAudioManager : public rt::Component {
public:
    static rt::Ref<NewAudioManager> Instance;

    std::vector<AudioFile> sfx;

    // Hashing that accepts a string_view, so that a lookup by name allocates nothing.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, AudioFile, NameHash, std::equal_to<>> sfxDictionary;
    std::unordered_map<std::string, rt::Ref<rt::AudioSource>, NameHash, std::equal_to<>> loopDictionary;

    NewAudioManager() = default;
    // A copy takes the authored list only; its dictionaries are filled when it is created.
    NewAudioManager(const NewAudioManager& other) : Component(other), sfx(other.sfx) {}

    void Awake() override;

    // Plays the effect `name` at `emitter` (null: the manager's own object); volume -1 means the
    // effect's registered volume. Nothing happens when no manager exists.
    static void PlaySound(std::string_view name, rt::GameObject* emitter = nullptr, float volume = -1.f);
    // Stops the looping effect `name` if it plays. Nothing happens when no manager exists.
    static void StopSound(std::string_view name);

    void PlaySFX(std::string_view name, rt::GameObject* emitter = nullptr, float volume = -1.f);

    // Told the name of every effect as it starts (the subtitles listen here).
    static inline void (*OnPlayed)(std::string_view name) = nullptr;
    void StopSFX(std::string_view name);
};
