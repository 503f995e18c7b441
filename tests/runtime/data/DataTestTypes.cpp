// Registration of the scene data tests' types.
#include "DataTestTypes.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Makes the test types known to the type registry during static initialization, so that scene data
// can name components, fields, enum members and methods by the strings given here. The asset
// lookup is handed over as the resolver for its asset kind: it returns one of two shared objects,
// each built on first use and kept for the rest of the program, or null for any other name. The
// registrations form one && chain, in which the enum and the struct come ahead of the component
// whose fields use them.
std::shared_ptr<const ProbeAsset> FindProbeAsset(std::string_view name) {
    static const auto stone = std::make_shared<ProbeAsset>(ProbeAsset{"stone"});
    static const auto lava = std::make_shared<ProbeAsset>(ProbeAsset{"lava"});
    if (name == "stone") return stone;
    if (name == "lava") return lava;
    return nullptr;
}

// The variable exists so that its initializer runs at start-up. && stops at the first registration
// that yields false, which leaves the later ones undone. The strings are the keys that the JSON in
// the tests uses, so changing one breaks those scenes, while renaming a C++ member does not.
// DataProbe is registered before DataProbeChild, which names it as its base.
const bool registered = rt::RegisterAsset<ProbeAsset>("ProbeAsset", FindProbeAsset) && rt::RegisterEnum<ProbeMode>("ProbeMode", {{"Calm", 0}, {"Wild", 5}}) &&
                        rt::RegisterStruct<ProbeTimer>("ProbeTimer")
                            .Field("mode", &ProbeTimer::mode)
                            .Field("delay", &ProbeTimer::delay)
                            .Field("marks", &ProbeTimer::marks)
                            .Done() &&
                        rt::RegisterComponent<DataProbe>("DataProbe")
                            .Field("flag", &DataProbe::flag)
                            .Field("count", &DataProbe::count)
                            .Field("ratio", &DataProbe::ratio)
                            .Field("label", &DataProbe::label)
                            .Field("size", &DataProbe::size)
                            .Field("offset", &DataProbe::offset)
                            .Field("bounds", &DataProbe::bounds)
                            .Field("tint", &DataProbe::tint)
                            .Field("turn", &DataProbe::turn)
                            .Field("mode", &DataProbe::mode)
                            .Field("timer", &DataProbe::timer)
                            .Field("weights", &DataProbe::weights)
                            .Field("timers", &DataProbe::timers)
                            .Field("grid", &DataProbe::grid)
                            .Field("other", &DataProbe::other)
                            .Field("peer", &DataProbe::peer)
                            .Field("anyComponent", &DataProbe::anyComponent)
                            .Field("look", &DataProbe::look)
                            .Field("targets", &DataProbe::targets)
                            .Field("onFire", &DataProbe::onFire)
                            .Method("Ping", &DataProbe::Ping)
                            .Method("SetCount", &DataProbe::SetCount)
                            .Method("SetRatio", &DataProbe::SetRatio)
                            .Method("SetLabel", &DataProbe::SetLabel)
                            .Method("SetFlag", &DataProbe::SetFlag)
                            .Method("Aim", &DataProbe::Aim)
                            .Done() &&
                        rt::RegisterComponent<DataProbeChild>("DataProbeChild")
                            .Base<DataProbe>()
                            .Field("extra", &DataProbeChild::extra)
                            .Done() &&
                        rt::RegisterComponent<DataMarker>("DataMarker")
                            .Field("probe", &DataMarker::probe)
                            .Field("type", &DataMarker::type)
                            .Done() &&
                        rt::RegisterComponent<DataAbstract>("DataAbstract").Done();
}  // namespace
