// Captions for the sounds that carry meaning (a rock falling from above, a dragon's roar), shown on
// the label of its object while the player has subtitles on. Each authored entry names an effect
// and the text-table key of its caption; a caption holds for `holdSeconds` of real time, and the
// two newest show, the newest last.
#pragma once

#include "runtime/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

struct SubtitleEntry {
    std::string sound;
    std::string text;  // a key of the text table
};

class Subtitles : public rt::Component {
public:
    std::vector<SubtitleEntry> entries;
    float holdSeconds = 2.5f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // What the label shows now.
    const std::string& shown() const { return shown_; }

private:
    static void Heard(std::string_view sound);
    void Show();

    struct Caption {
        std::string key;
        float until = 0.f;
    };
    std::vector<Caption> captions_;
    std::string shown_;
    static inline rt::Ref<Subtitles> listener_;
};
