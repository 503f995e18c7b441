// Sound captions.
#include "core/Subtitles.h"

#include "core/GameSettings.h"
#include "core/NewAudioManager.h"
#include "runtime/data/StringTable.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"
#include "runtime/ui/Text.h"

namespace {
// Turns played sounds into short-lived caption lines on a text label. Awake puts this object in a
// static reference and hooks the audio manager's static callback, so Heard reaches the latest
// listener to wake. Heard adds or renews captions, Update drops the expired ones, and both go
// through Show to rebuild the label.
const bool registered = rt::RegisterStruct<SubtitleEntry>("SubtitleEntry")
                            .Field("sound", &SubtitleEntry::sound)
                            .Field("text", &SubtitleEntry::text)
                            .Done() &&
                        rt::RegisterComponent<Subtitles>("Subtitles")
                            .Field("entries", &Subtitles::entries)
                            .Field("holdSeconds", &Subtitles::holdSeconds)
                            .Done();
constexpr size_t kShownCaptions = 2;
}  // namespace

void Subtitles::Awake() {
    listener_ = this;
    NewAudioManager::OnPlayed = &Subtitles::Heard;
    Show();
}

void Subtitles::OnDestroy() {
    // When a newer listener has already taken over, the hook belongs to it and must stay.
    if (listener_.get() != this) return;
    listener_.reset();
    NewAudioManager::OnPlayed = nullptr;
}

void Subtitles::Heard(std::string_view sound) {
    Subtitles* self = listener_.get();
    if (!self || !GameSettings::On("subtitles")) return;
    for (const SubtitleEntry& e : self->entries) {
        if (e.sound != sound) continue;
        // With holdSeconds 2.5, a sound heard at 10.0 stays until the first Update at 12.5 or
        // later.
        const float until = rt::Time::realtimeSinceStartup() + self->holdSeconds;
        // The same caption again only holds longer.
        std::erase_if(self->captions_, [&](const Caption& c) { return c.key == e.text; });
        self->captions_.push_back({e.text, until});
        // Each call adds at most one caption, so removing the oldest is enough to keep the limit.
        if (self->captions_.size() > kShownCaptions) self->captions_.erase(self->captions_.begin());
        self->Show();
        return;
    }
}

void Subtitles::Update() {
    const float now = rt::Time::realtimeSinceStartup();
    const size_t before = captions_.size();
    std::erase_if(captions_, [&](const Caption& c) { return c.until <= now; });
    if (!GameSettings::On("subtitles")) captions_.clear();
    // Captions are only removed here, so an equal count means nothing changed.
    if (captions_.size() != before) Show();
}

void Subtitles::Show() {
    shown_.clear();
    for (const Caption& c : captions_) {
        if (!shown_.empty()) shown_ += '\n';
        shown_ += rt::StringTable::Get(c.key);
    }
    if (auto* label = GetComponent<rt::Text>()) label->SetText(shown_);
}
