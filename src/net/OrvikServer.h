// The metrics server's client: shows the game's version on its own label, asks the server whether
// a newer version exists (and offers it through a pop-up whose button opens the server's download
// address), and keeps the device identifier the server hands out. The request runs in the
// background; its sequence goes on on the main thread in the frame after it completes.
#pragma once

#include "runtime/scene/Component.h"
#include "social/OpenURLBtn.h"

#include <string>
#include <string_view>
#include <vector>

class OrvikServer : public rt::Component {
public:
    static constexpr const char* kIdentifierKey = "did";
    static inline const std::string versionNumber = "1.4";

    rt::Ref<rt::GameObject> NewVersionPopUp;
    rt::Ref<OpenURLBtn> openURLButton;
    // The most recently started server's pop-up and button, for the sequences that run without one.
    static inline rt::Ref<rt::GameObject> staticPopUpHack;
    static inline rt::Ref<OpenURLBtn> buttonHack;

    // The server's base address, ending in "/quendral/": the setting "metrics_url".
    static std::string url();

    void Start() override;

    // The version check and the metrics upload; run them on a component (StartSequence).
    static rt::Co GetVersion();
    static rt::Co SaveMetrics(std::string name, int setting, int type);

    // The reply split at tab characters (an empty reply is one empty field).
    static std::vector<std::string> SplitFields(std::string_view reply);
    // A version reply's fields: the identifier kept once, the pop-up shown when field 1 is exactly
    // "1", the download address taken only when it is a web address.
    static void TakeVersionReply(const std::vector<std::string>& fields);
};
