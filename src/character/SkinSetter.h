// A skin button: stores its skin index and shows it on both models on screen.
#pragma once

#include "runtime/scene/Component.h"

class LoadCharacter;

class SkinSetter : public rt::Component {
public:
    int ToSet = 0;
    rt::Ref<LoadCharacter> maleCharacter;
    rt::Ref<LoadCharacter> femaleCharacter;

    void OnClick();
};
