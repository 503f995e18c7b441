// One factor that every interface text is drawn at, on top of its own size (a reading-size
// setting). 1 draws texts as authored.
#pragma once

namespace rt {

class TextScale {
public:
    static float factor();
    // Kept within 0.5 to 3.
    static void Set(float factor);
};

}  // namespace rt
