// How far the guided tutorial has got while the application runs; never stored.
#pragma once

class Tutorial {
public:
    static inline bool m_PlayTutorial = false;
    static inline bool m_PhaseOneComplete = false;
    static inline bool m_PhaseTwoComplete = false;
    static inline bool m_PopUpOneComplete = false;
    static inline bool m_PopUpTwoComplete = false;
    static inline bool m_PopUpThreeComplete = false;
    static inline bool m_PopUpFourComplete = false;
    static inline bool m_FirstTimeSeeingDragonOne = true;
    static inline bool m_FirstTimeSeeingDragonTwo = true;
    static inline bool m_FirstTimeSeeingDragonThree = true;
    static inline bool m_FirstTimeSeeingDragonFour = true;
};
