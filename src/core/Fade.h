// Darkens the screen to black and lightens it again, and switches scenes behind a fade-out. The
// overlay is drawn in the GUI pass in front of everything else.
#pragma once

#include <string>

#include "runtime/render/Texture.h"
#include "runtime/scene/Component.h"

class Fade : public rt::Component {
public:
    bool DoFadeIn = true;
    rt::TexturePtr background;  // the 1x1 overlay colour, made before the first frame
    float FadeTime = 1.f;       // seconds on the fade's clock

    Fade() = default;
    // A copy takes the settings; it makes its own overlay.
    Fade(const Fade& other);

    // The scene's fade, or null.
    static Fade* Instance() { return mInstance.get(); }

    void Awake() override;
    void Start() override;
    void OnGUI() override;

    // Fades out, then loads the scene (replacing the current one).
    void LoadLevel(std::string level);
    void LoadLevel(int level);

    // The fade itself: FadeTime seconds on the fade's clock, which runs on during a pause.
    rt::Co DoFade(bool fadeIn);
    // Fades out, then loads; a newer fade begun meanwhile takes over and nothing is loaded. A scene
    // that cannot be loaded leaves the running one, which fades back in.
    rt::Co DoFadeAndLoad(std::string level);
    rt::Co DoFadeAndLoad(int level);

private:
    rt::Co RunFade(bool fadeIn, unsigned generation);
    rt::Co ComeBackIfNotLoaded(std::string scene, unsigned generation);
    void SetColour(float alpha);

    static inline rt::Ref<Fade> mInstance;
    // The newest fade owns the overlay; an older one still running ends without writing to it.
    unsigned fadeGeneration_ = 0;
};
