// The prompt to rate the game: once the game has been started more than LaunchCount times, at most
// once in HoursBetweenPrompts hours, until the player rates it or declines for good. It asks only
// where there is an address to rate the game at (the setting "rate_url"); without one nothing shows.
#pragma once

#include "runtime/scene/Component.h"
#include "social/ServiceNotice.h"

#include <string>
#include <vector>

namespace rt {
class Text;
}

class PleaseRate : public rt::Component {
public:
    // Keys of the prompt's own.
    static constexpr const char* kLaunchesKey = "RATE_PROMPT_LAUNCHES";
    static constexpr const char* kLastPromptKey = "RATE_PROMPT_LAST";  // seconds since 1970, decimal
    static constexpr const char* kDoneKey = "RATE_PROMPT_DONE";        // 1: rated or declined for good

    int LaunchCount = 1;
    int HoursBetweenPrompts = 1;
    std::string Title = "Quendral";
    std::string Message = "Please rate us!";
    std::string AppleID;  // the setting "rate_apple_id", else "0"
    bool isAmazonAppStore = false;

    rt::Ref<rt::GameObject> m_Prompt;  // hidden until it is due
    rt::Ref<rt::Text> m_TitleLabel;
    rt::Ref<rt::Text> m_MessageLabel;
    std::string m_RateURL;  // the setting "rate_url" unless the scene sets one
    rt::Ref<ServiceNotice> m_Notice;
    float m_Delay = 4.f;  // seconds into the scene; the panels below open by then keep it away
    std::vector<rt::Ref<rt::GameObject>> m_Blockers;

    // A start of the application counts once, however often the menu is entered.
    static inline bool m_LaunchCounted = false;

    PleaseRate();
    void Start() override;

    void Rate();
    void Later();
    void Never();

    bool IsDue() const;

private:
    rt::Co Prompt();
    void Close(bool forGood);
};
