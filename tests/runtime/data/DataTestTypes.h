// Components and records registered for the scene data tests, with a field of every kind.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "runtime/scene/Color.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Event.h"
#include "runtime/scene/GameObject.h"

enum class ProbeMode { Calm = 0, Wild = 5 };

// An asset kind named by text in data; the assets "stone" and "lava" exist.
struct ProbeAsset {
    std::string name;
};

struct ProbeTimer {
    ProbeMode mode = ProbeMode::Calm;
    float delay = 0.5f;
    std::vector<int> marks;
};

class DataProbe : public rt::Component {
public:
    bool flag = false;
    int count = 1;
    float ratio = 0.f;
    std::string label = "none";
    glm::vec2 size{0.f};
    glm::vec3 offset{0.f};
    glm::vec4 bounds{0.f};
    rt::Color tint;
    glm::quat turn{1.f, 0.f, 0.f, 0.f};
    ProbeMode mode = ProbeMode::Calm;
    ProbeTimer timer;
    std::vector<float> weights;
    std::vector<ProbeTimer> timers;
    std::vector<std::vector<int>> grid;
    rt::Ref<rt::GameObject> other;
    rt::Ref<DataProbe> peer;
    rt::Ref<rt::Component> anyComponent;
    std::vector<rt::Ref<rt::GameObject>> targets;
    rt::Event onFire;
    std::shared_ptr<const ProbeAsset> look;

    int pings = 0;
    void Ping() { ++pings; }
    void SetCount(int c) { count = c; }
    void SetRatio(float r) { ratio = r; }
    void SetLabel(const std::string& s) { label = s; }
    void SetFlag(bool b) { flag = b; }
    void Aim(rt::GameObject* o) { other = o; }
};

class DataProbeChild : public DataProbe {
public:
    int extra = 0;
};

class DataMarker : public rt::Component {
public:
    rt::Ref<DataProbe> probe;
    std::string type = "plain";  // a field named like the entry's own key
};

class DataAbstract : public rt::Component {
public:
    virtual void Pure() = 0;
};
