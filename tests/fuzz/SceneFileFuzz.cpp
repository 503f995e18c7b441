// The scene loader on any bytes: a scene file, and after a line "----" a template it may place
// ("template": "T" or "@templates/T"). Every input gives a scene or one error text, never a crash.
#include "FuzzFolder.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rt::Log::SetQuiet(true);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find("\n----\n");
    const std::size_t sceneSize = cut == std::string_view::npos ? size : cut;
    fuzz::WriteFile("content/scenes/S.json", data, sceneSize);
    const std::size_t templateStart = cut == std::string_view::npos ? size : cut + 6;
    fuzz::WriteFile("content/templates/T.json", data + templateStart, size - templateStart);

    rt::Engine engine;
    rt::SceneLoader loader((fuzz::Folder() / "content").string());
    std::string error;
    const bool loaded = loader.Load("S", error) != nullptr;
    if (loaded == !error.empty()) __builtin_trap();  // a scene, or else a reason
    return 0;
}
