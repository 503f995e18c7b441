// The mixer groups of the process.
#include "runtime/audio/AudioMixerGroup.h"

#include <map>

namespace rt {
namespace {
std::map<std::string, AudioMixerGroupPtr, std::less<>>& Groups() {
    static std::map<std::string, AudioMixerGroupPtr, std::less<>> groups = [] {
        std::map<std::string, AudioMixerGroupPtr, std::less<>> g;
        for (const char* n : {"Music", "Effects"}) {
            auto group = std::make_shared<AudioMixerGroup>();
            group->name = n;
            g.emplace(n, std::move(group));
        }
        return g;
    }();
    return groups;
}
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
