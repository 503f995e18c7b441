// The character's gender: held for the application's run, stored under "CHARACTER_GENDER", and
// announced to every listener after each change. Gender buttons call SetGender with 0 or 1.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "runtime/scene/Component.h"

// Listeners of gender changes; a listener may add or remove listeners while it is called.
class GenderChangeEvent {
public:
    // A token for Remove.
    int Add(std::function<void()> handler);
    void Remove(int token);
    void Raise() const;
    size_t size() const { return handlers_.size(); }

private:
    std::vector<std::pair<int, std::function<void()>>> handlers_;
    int nextToken_ = 1;
};

class GenderTracker : public rt::Component {
public:
    enum class Genders : int { Male = 0, Female = 1 };
    using DnGenderChangeDelegate = std::function<void()>;

    static inline GenderChangeEvent OnGenderChange;

    static Genders gender() { return gender_; }
    // Sets the gender, stores it, then raises OnGenderChange.
    static void gender(Genders value);

    // Whether the stored gender is female: any stored value but 0; male when none is stored.
    static bool StoredIsFemale();

    void SetGender(Genders newGender) { gender(newGender); }
    void SetGender(int newGender) { gender(static_cast<Genders>(newGender)); }

    void Start() override;

private:
    static inline Genders gender_ = Genders::Male;
};
