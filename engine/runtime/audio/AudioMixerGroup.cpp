// The mixer groups of the run.
#include "runtime/audio/AudioMixerGroup.h"

#include "runtime/scene/Engine.h"

#include <map>

namespace rt {
namespace {
// Keeps the run's mixer groups in a map by name, whose constructor adds "Music" and "Effects" so
// that they exist before the first lookup. Find only looks, while Get adds a missing group at full
// gain. Both return the shared object itself, so a volume set through one pointer is seen by every
// holder of that group.
struct Mixer {
    std::map<std::string, AudioMixerGroupPtr, std::less<>> groups;
    Mixer() {
        for (const char* n : {"Music", "Effects"}) {
            auto group = std::make_shared<AudioMixerGroup>();
            group->name = n;
            groups.emplace(n, std::move(group));
        }
    }
};
std::map<std::string, AudioMixerGroupPtr, std::less<>>& Groups() { return Engine::Get().ModuleState<Mixer>().groups; }
}  // namespace

AudioMixerGroupPtr AudioMixerGroup::Find(std::string_view name) {
    auto& g = Groups();
    auto it = g.find(name);
    return it == g.end() ? nullptr : it->second;
}

AudioMixerGroupPtr AudioMixerGroup::Get(std::string_view name) {
    if (AudioMixerGroupPtr g = Find(name)) return g;
    auto group = std::make_shared<AudioMixerGroup>();
    group->name = std::string(name);
    Groups().emplace(group->name, group);
    return group;
}

std::vector<AudioMixerGroupPtr> AudioMixerGroup::All() {
    std::vector<AudioMixerGroupPtr> out;
    for (const auto& [n, g] : Groups()) out.push_back(g);
    return out;
}

}  // namespace rt
