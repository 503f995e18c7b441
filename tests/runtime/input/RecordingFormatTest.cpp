// The recording's text form: everything a run needs reads back bit for bit, and a damaged or
// hostile file is refused with the line at fault, never half read.
#include "runtime/input/InputRecording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Builds recordings in memory or as raw text and puts them through Parse. One test fills a
// Recording with every kind of content, writes it with Serialize and compares what Parse returns
// field by field; the others hand Parse faulty text and look for the expected words in the error
// it fills in. This helper makes the events; source and text are not among its parameters, so
// tests set them on the event afterwards.
rt::InputEvent Event(rt::InputEvent::Kind kind, int code, int state, glm::vec3 value = glm::vec3(0.f)) {
    rt::InputEvent e;
    e.kind = kind;
    e.code = code;
    e.state = state;
    e.value = value;
    return e;
}

TEST(RecordingFormatTest, EveryPartReadsBackExactly) {
    using K = rt::InputEvent::Kind;
    rt::Recording r;
    r.Set("scene", "Endless");
    // Spaces, a tab, a percent sign and non-ASCII bytes, in the key as well as the value: the form
    // is split into lines and words and uses % for escapes, so these must be escaped to survive.
    r.Set("with space and %", "a b\tc % \xc3\xa9");
    r.Set("empty", "");
    r.prefs.push_back({"CHARACTER_LIFE", 2});
    r.prefs.push_back({"WALLET_MONEY", 123.456f});
    // The line break would cut the entry in two if it were written raw.
    r.prefs.push_back({"CHARACTER_NAME", std::string("Zoë the\nclimber")});
    r.initial.push_back(Event(K::MouseMove, 0, 0, {640.5f, 0.1f, 0.f}));
    rt::Recording::Frame f;
    f.nanos = 16666667;
    f.screenWidth = 1280;
    f.screenHeight = 720;
    f.quitFirst = true;
    f.events.push_back(Event(K::Key, static_cast<int>(rt::Key::Space), 1));
    // Moves the source off what Event leaves, so a parser that dropped it would fail the
    // comparison below.
    f.events.back().source = rt::InputEvent::Gamepad;
    f.events.push_back(Event(K::MouseButton, 2, 0));
    // One third has no finite binary or decimal form, and the 1e-30 below would vanish in fixed
    // decimals; rounding on the way out would show up as a difference.
    f.events.push_back(Event(K::Finger, 3, 2, {1.f / 3.f, 719.75f, 0.f}));
    f.events.push_back(Event(K::Acceleration, 0, 0, {-0.1f, 1e-30f, -1.f}));
    f.events.push_back(Event(K::PadButton, static_cast<int>(rt::GamepadButton::Start), 1));
    f.events.push_back(Event(K::PadAxis, static_cast<int>(rt::GamepadAxis::LeftY), 0, {-0.3333f, 0.f, 0.f}));
    f.events.push_back(Event(K::Focus, 0, 0));
    f.events.push_back(Event(K::Text, 0, 0));
    f.events.back().text = "h\xc3\xa9llo \b";
    // Stores a copy, so f stays intact as the expected value for the checks below.
    r.frames.push_back(f);
    // A frame with no events, which must still be counted and must not inherit quitFirst from the
    // frame before it.
    r.frames.push_back({});
    r.SetTrack("ghost_y", {2.f, 2.5f, 1e7f});

    std::string error;
    const auto back = rt::Recording::Parse(r.Serialize(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->header, r.header);
    ASSERT_EQ(back->prefs.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back->prefs[i].key, r.prefs[i].key);
        EXPECT_EQ(back->prefs[i].value, r.prefs[i].value);
    }
    ASSERT_EQ(back->initial.size(), 1u);
    EXPECT_EQ(back->initial[0].value, r.initial[0].value);
    ASSERT_EQ(back->frames.size(), 2u);
    const auto& g = back->frames[0];
    EXPECT_EQ(g.nanos, 16666667);
    EXPECT_EQ(g.screenWidth, 1280);
    EXPECT_EQ(g.screenHeight, 720);
    EXPECT_TRUE(g.quitFirst);
    ASSERT_EQ(g.events.size(), f.events.size());
    for (size_t i = 0; i < f.events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g.events[i].kind, f.events[i].kind);
        EXPECT_EQ(g.events[i].code, f.events[i].code);
        EXPECT_EQ(g.events[i].state, f.events[i].state);
        EXPECT_EQ(g.events[i].source, f.events[i].source);
        // Compares with ==, not within a tolerance, so a last-digit change fails.
        EXPECT_EQ(g.events[i].value, f.events[i].value) << "bit for bit";
        EXPECT_EQ(g.events[i].text, f.events[i].text);
    }
    EXPECT_FALSE(back->frames[1].quitFirst);
    ASSERT_NE(back->Track("ghost_y"), nullptr);
    EXPECT_EQ(*back->Track("ghost_y"), *r.Track("ghost_y"));
}

TEST(RecordingFormatTest, ADamagedFileIsRefusedAtTheLineAtFault) {
    const std::string head = "quendral-recording 1\nh scene Endless\n";
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    // Apart from the empty and cut short cases, each text has its "end" line, so a missing end
    // can't be what gets it refused. The stick value 1p+4 is 16, and the ghost track announces
    // three values but holds one.
    const Case cases[] = {
        {"another file", "{\"objects\": []}\nend\n", "line 1: not a recording"},
        {"empty", "", "empty"},
        {"cut short", head + "f 16666667\n", "cut short"},
        {"an event before any frame", head + "e k 1 1 0\nend\n", "line 3: an event before the first frame"},
        {"a key beyond the keys", head + "f 1\ne k 999 1 0\nend\n", "line 4: not a well-formed event"},
        {"a finger id out of range", head + "f 1\ne t 900 0 0p+0 0p+0\nend\n", "line 4: not a well-formed event"},
        {"a stick beyond full push", head + "f 1\ne s 0 1p+4\nend\n", "line 4: not a well-formed event"},
        {"a number that is not one", head + "f 1\ne m nan 0p+0\nend\n", "line 4: not a well-formed event"},
        {"a negative duration", head + "f -5\nend\n", "line 3: a frame's duration is out of range"},
        {"a broken escape", "quendral-recording 1\nh scene %4\nend\n", "line 2: bad escape"},
        {"a track that lies about its length", head + "r ghost 3 0p+0\nend\n", "line 3: a track's count"},
        {"text after the end", head + "end\nf 1\n", "line 4: text after \"end\""},
        {"an unknown line", head + "exec rm -rf /\nend\n", "line 3: unknown line"},
        {"a screen of no size", head + "f 1 screen 0 720\nend\n", "line 3: bad screen size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(rt::Recording::Parse(c.text, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(RecordingFormatTest, TooManyEventsInOneFrameAreRefused) {
    std::string text = "quendral-recording 1\nf 1\n";
    // The <= writes one event more than the limit: with a limit of 4, i would run from 0 to 4 and
    // give five lines.
    for (size_t i = 0; i <= rt::Recording::kMaxEventsPerFrame; ++i) text += "e o 1\n";
    text += "end\n";
    std::string error;
    EXPECT_FALSE(rt::Recording::Parse(text, error));
    EXPECT_NE(error.find("too many events"), std::string::npos) << error;
}

}  // namespace
