// Interface cost per frame: layout and emission of a heads-up display of about 40 widgets, a full
// headless frame with it, and text layout of a screen of labels. Reports heap allocations per
// iteration, which should be 0 in steady state.
#include "runtime/log/Log.h"
#include "runtime/render/DrawList.h"
#include "runtime/scene/Engine.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RawImage.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// Counting allocator. Weak, so that another benchmark file may bring its own; the count is then
// checked before it is trusted.
namespace {
// Builds interface trees in a headless engine and times their layout and drawing, while a replaced
// global operator new counts heap allocations. Each benchmark creates its engine first, since the
// widgets are created in the current one, then runs warm-up frames, reads the counter, runs the
// timed loop and passes the difference to Report. The draw list is reached through static calls
// and is cleared before each frame, so that quads do not pile up.
std::atomic<long> g_allocations{0};
}
// Relaxed order is enough, because the counter is only a total and guards no other data.
__attribute__((weak)) void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
    // asks for one.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((weak)) void operator delete(void* p) noexcept { std::free(p); }
// Compilers may call the sized form for a plain delete, so it is replaced too and the malloc above
// is always paired with free.
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// If another file's strong operator new was linked instead, the counter here stands still and this
// returns false. DoNotOptimize keeps the compiler from removing the unused new and delete pair,
// which the language allows it to do.
bool CountingWorks() {
    const long before = g_allocations.load();
    auto* probe = new std::vector<int>(16);
    benchmark::DoNotOptimize(probe);
    delete probe;
    return g_allocations.load() > before;
}

// The one point given as anchor fills both anchors and the pivot.
rt::RectTransform* Place(rt::GameObject* go, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    auto* r = go->AddComponent<rt::RectTransform>();
    r->anchorMin = r->anchorMax = r->pivot = anchor;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return r;
}

rt::Text* Label(rt::GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 pos, const char* text, int size) {
    auto* go = rt::GameObject::Create(name, &parent->transform());
    Place(go, anchor, pos, {260, 40});
    auto* t = go->AddComponent<rt::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = rt::TextAnchor::MiddleLeft;
    return t;
}

// A null caption leaves the button without a text child. The potion button uses that, as it gets
// its own icon and price label.
rt::Button* IconButton(rt::GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 pos, const char* caption) {
    auto* go = rt::GameObject::Create(name, &parent->transform());
    Place(go, anchor, pos, {120, 60});
    go->AddComponent<rt::Image>();
    auto* b = go->AddComponent<rt::Button>();
    if (caption) {
        auto* cap = rt::GameObject::Create("caption", &go->transform());
        cap->AddComponent<rt::RectTransform>()->SetStretch();
        auto* t = cap->AddComponent<rt::Text>();
        t->text = caption;
        t->fontSize = 22;
        t->alignment = rt::TextAnchor::MiddleCenter;
    }
    return b;
}

// The play scene's display: lives, counters, potion, pause, abilities, an interest bar and a
// pause menu that is open (so it is drawn too).
struct Hud {
    // The order of insertion matters: 0 is the coin total, 1 the height, 2 the coins of the run
    // and 3 the potion price. Tick writes to 1 and 2 by index.
    std::vector<rt::Text*> counters;
    int widgets = 0;

    // Needs a live engine. The struct keeps only plain pointers to the labels and does not delete
    // them, so it must not be used after the engine is gone.
    explicit Hud() {
        auto* root = rt::GameObject::Create("HUD");
        root->AddComponent<rt::Canvas>();
        for (int i = 0; i < 3; ++i) {
            auto* life = rt::GameObject::Create("life", &root->transform());
            Place(life, {0, 1}, {20.f + 50.f * i, -20}, {40, 40});
            life->AddComponent<rt::Image>();
        }
        auto* coin = rt::GameObject::Create("coinIcon", &root->transform());
        Place(coin, {1, 1}, {-300, -20}, {40, 40});
        coin->AddComponent<rt::RawImage>();
        counters.push_back(Label(root, "coinDisplay", {1, 1}, {-250, -20}, "1234567", 28));
        counters.push_back(Label(root, "heighDisplay", {0.5f, 1}, {-60, -20}, "0.0", 28));
        counters.push_back(Label(root, "inGameCoinsDisplay", {1, 1}, {-250, -70}, "0", 24));
        Label(root, "heightCaption", {0.5f, 1}, {-60, -60}, "Height", 18);

        auto* potion = IconButton(root, "potion", {1, 0}, {-140, 20}, nullptr);
        auto* icon = rt::GameObject::Create("ascendIcon", &potion->transform());
        Place(icon, {0.5f, 0.5f}, {-30, 0}, {40, 40});
        icon->AddComponent<rt::Image>();
        counters.push_back(Label(&potion->gameObject(), "potionPrice", {0.5f, 0.5f}, {0, 0}, "125", 22));
        auto* priceCoin = rt::GameObject::Create("coinIcon", &potion->transform());
        Place(priceCoin, {1, 0.5f}, {-10, 0}, {20, 20});
        priceCoin->AddComponent<rt::Image>();

        IconButton(root, "pause", {0, 1}, {20, -90}, "II");
        IconButton(root, "Dash Button", {1, 0}, {-140, 100}, "Dash");
        IconButton(root, "Lightning button", {0, 0}, {20, 100}, "Strike");

        auto* bar = rt::GameObject::Create("InterestBar", &root->transform());
        Place(bar, {0.5f, 0}, {-150, 20}, {300, 20});
        bar->AddComponent<rt::Image>();
        auto* slider = bar->AddComponent<rt::Slider>();
        // The fill is a child stretched over the bar, and the slider is given its rectangle to
        // work on.
        auto* fill = rt::GameObject::Create("fill", &bar->transform());
        auto* fr = fill->AddComponent<rt::RectTransform>();
        fr->SetStretch();
        fill->AddComponent<rt::Image>();
        slider->fillRect = fr;
        slider->value = 0.4f;

        // A row of status icons with their counts.
        for (int i = 0; i < 4; ++i) {
            auto* icon = rt::GameObject::Create("status", &root->transform());
            Place(icon, {0, 0}, {20.f + 90.f * i, 200}, {36, 36});
            icon->AddComponent<rt::Image>();
            Label(icon, "count", {1, 0.5f}, {4, 0}, "x3", 18);
        }

        auto* menu = rt::GameObject::Create("PauseMenu", &root->transform());
        menu->AddComponent<rt::RectTransform>()->SetStretch();
        menu->AddComponent<rt::Image>()->color = {0, 0, 0, 0.5f};
        Label(menu, "title", {0.5f, 0.5f}, {-130, 200}, "Paused", 40);
        const char* names[] = {"Resume", "Restart", "Shop", "Menu", "Sound"};
        // The buttons sit at heights 120, 50, -20, -90 and -160. The step of 70 leaves a gap of 10
        // between buttons 60 high.
        for (int i = 0; i < 5; ++i) IconButton(menu, names[i], {0.5f, 0.5f}, {-60, 120.f - 70.f * i}, names[i]);

        // Counts every object in the engine that has a RectTransform, so the number is the HUD's
        // own only while nothing else has been created there.
        for (const auto& o : rt::Engine::Get().objects())
            if (o->GetComponent<rt::RectTransform>()) ++widgets;
    }

    // Changes the counters as a climb would, every frame.
    void Tick(int frame) {
        // Formatting into a stack buffer keeps this function from adding string allocations of its
        // own to the count.
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", frame * 0.37);
        counters[1]->SetText(buf);
        // This text changes on every seventh frame only, while the height above grows by 0.37 and
        // so reads differently each time.
        std::snprintf(buf, sizeof buf, "%d", frame / 7);
        counters[2]->SetText(buf);
    }
};

// Call it after the timed loop: the quads are those left by the last frame, and the iteration
// count is final by then. The allocations arrive as a finished difference, so the probe made by
// CountingWorks does not add to them. The allocation counter is left out when counting does not
// work.
void Report(benchmark::State& state, long allocations, int widgets) {
    state.counters["widgets"] = widgets;
    state.counters["quads"] = static_cast<double>(rt::DrawList::Interface().size());
    if (CountingWorks())
        state.counters["allocs/iter"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_HudLayoutAndEmit(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    rt::Engine engine;
    Hud hud;
    auto& ui = engine.GetSystem<rt::UiSystem>();
    // Argument 0 leaves the labels alone, and 1 gives two of them new text in each frame.
    const bool changing = state.range(0) != 0;
    int frame = 0;
    // Warm up: glyphs baked, storage grown to its steady size.
    for (; frame < 400; ++frame) {
        if (changing) hud.Tick(frame);
        rt::DrawList::ClearAll();
        ui.Emit(rt::DrawList::Interface());
    }
    const long before = g_allocations.load();
    for (auto _ : state) {
        // The warm-up went through frames 0 to 399, and the remainder repeats just those: frame
        // 400 shows the text of frame 0. No text appears here that was not laid out before.
        if (changing) hud.Tick(frame++ % 400);
        rt::DrawList::ClearAll();
        ui.Emit(rt::DrawList::Interface());
        benchmark::DoNotOptimize(rt::DrawList::Interface().data());
    }
    Report(state, g_allocations.load() - before, hud.widgets);
}
BENCHMARK(BM_HudLayoutAndEmit)->Arg(0)->Arg(1)->ArgNames({"changingLabels"});

void BM_HudHeadlessFrame(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    rt::Engine engine;
    Hud hud;
    int frame = 0;
    for (; frame < 400; ++frame) {
        hud.Tick(frame);
        rt::DrawList::ClearAll();
        engine.Step();
    }
    const long before = g_allocations.load();
    for (auto _ : state) {
        // As in the benchmark above, the frames wrap at 400 so that the loop only repeats texts
        // already seen in the warm-up.
        hud.Tick(frame++ % 400);
        rt::DrawList::ClearAll();
        engine.Step();
    }
    Report(state, g_allocations.load() - before, hud.widgets);
}
BENCHMARK(BM_HudHeadlessFrame);

// A screen of labels all laid out anew: the cost of text layout itself.
void BM_TextLayoutScreenOfLabels(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    rt::Engine engine;
    auto* root = rt::GameObject::Create("Canvas");
    root->AddComponent<rt::Canvas>();
    std::vector<rt::Text*> labels;
    for (int i = 0; i < 30; ++i) {
        auto* go = rt::GameObject::Create("label", &root->transform());
        // Three columns and ten rows. Label 4, for example, is in column 1 of row 1, at x 440 and
        // y -100.
        Place(go, {0, 1}, {20.f + 420.f * (i % 3), -30.f - 70.f * (i / 3)}, {400, 60});
        auto* t = go->AddComponent<rt::Text>();
        t->fontSize = 18;
        labels.push_back(t);
    }
    auto& ui = engine.GetSystem<rt::UiSystem>();
    const char* lines[] = {"Buy the dash to shoot up the tower while it spins under you.",
                           "Deposit gold in the bank: it earns interest every two hours.",
                           "Strike the dragon's head with lightning when it sticks out."};
    int frame = 0;
    // Ten frames are enough for each label to have held all three lines, so its storage has met
    // the longest one.
    for (; frame < 10; ++frame) {
        for (size_t i = 0; i < labels.size(); ++i) labels[i]->SetText(lines[(i + frame) % 3]);
        rt::DrawList::ClearAll();
        ui.Emit(rt::DrawList::Interface());
    }
    const long before = g_allocations.load();
    for (auto _ : state) {
        ++frame;
        // The line chosen moves on with the frame, so a label never gets the text it already has
        // and no layout can be reused.
        for (size_t i = 0; i < labels.size(); ++i) labels[i]->SetText(lines[(i + frame) % 3]);
        rt::DrawList::ClearAll();
        ui.Emit(rt::DrawList::Interface());
    }
    state.counters["labels"] = static_cast<double>(labels.size());
    Report(state, g_allocations.load() - before, static_cast<int>(labels.size()));
}
BENCHMARK(BM_TextLayoutScreenOfLabels);

}  // namespace
