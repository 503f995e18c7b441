// The guided tutorial's process-wide flags: held while the application runs, never stored.
#pragma once

class Tutorial {
public:
    // The guided tutorial is on: armed at start-up when no character exists yet.
    static inline bool m_PlayTutorial = false;
};
