// A reply of the metrics server's version check as the game takes it: split at tabs, the device
// identifier kept when it is plain text that fits, the pop-up shown for an exact "1", the download
// address taken only when it is a web address. Whatever the reply, the store holds no identifier
// the game could not send back, and the button's address stays a web address.
#include "net/OrvikServer.h"
#include "runtime/log/Log.h"
#include "runtime/net/Url.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"
#include "social/OpenURLBtn.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rt::Log::SetQuiet(true);
    const std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Prefs::Install(store.get());
    {
        rt::Engine engine;
        auto* popUp = rt::GameObject::Create("NewVersionPopUp");
        popUp->SetActive(false);
        auto* button = rt::GameObject::Create("Download")->AddComponent<OpenURLBtn>();
        button->m_URL = "https://quendral.example/download";
        OrvikServer::staticPopUpHack = popUp;
        OrvikServer::buttonHack = button;

        const std::string_view reply(reinterpret_cast<const char*>(data), size);
        const auto fields = OrvikServer::SplitFields(reply);
        OrvikServer::TakeVersionReply(fields);

        if (rt::Prefs::HasKey(OrvikServer::kIdentifierKey)) {
            const std::string did = rt::Prefs::GetString(OrvikServer::kIdentifierKey);
            if (did.empty() || did.size() > 256) __builtin_trap();
            for (unsigned char c : did)
                if (c < 0x20 || c == 0x7f) __builtin_trap();
            if (did != fields.front()) __builtin_trap();
        }
        const bool offered = fields.size() >= 2 && fields[1] == "1";
        if (popUp->activeSelf() != offered) __builtin_trap();
        if (!rt::Url::IsWebAddress(button->m_URL)) __builtin_trap();
        OrvikServer::staticPopUpHack = nullptr;
        OrvikServer::buttonHack = nullptr;
    }
    rt::Prefs::Install(nullptr);
    return 0;
}
