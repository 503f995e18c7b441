// The continue button of the dragon's cutscene.
#pragma once

#include "story/CutsceneContinue.h"
#include "story/ThirdCutsceneManager.h"

class ThirdCutsceneContinue : public CutsceneContinueOf<ThirdCutsceneManager> {};
