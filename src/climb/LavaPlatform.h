// A platform that can be heated: while hot, landing on it is a hit instead of a jump. Its colour
// fades to red and back.
#pragma once

#include "climb/BasicPlatform.h"
#include "runtime/scene/Color.h"

namespace rt {
class Renderer;
}

class LavaPlatform : public BasicPlatform {
public:
    bool IsKiller = false;
    rt::Ref<rt::Renderer> mRenderer;
    float LerpTime = 0.75f;
    rt::Color mColor;
    float LerpTimer = 0.f;
    float HotTime = 4.f;

    void Start() override;
    // Heats (true) or cools (false) the platform.
    void SetIsKiller(bool toSet);

protected:
    void DoEvent(rt::GameObject& player) override;

private:
    rt::Co DoEnableLava();
    rt::Co DoDisableLava();
    rt::Co DoCoolDown();
    void Tint(float t, rt::Color from, rt::Color to);

    rt::SequenceHandle enabling_;
    rt::SequenceHandle disabling_;
};
