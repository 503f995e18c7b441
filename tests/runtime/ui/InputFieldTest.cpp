// The text input field: focus by click, typing with backspace and the caret, the character limit
// in code points, bad bytes, the end of an edit, and what the field shows.
#include "UiFixture.h"

#include "runtime/log/Log.h"
#include "runtime/platform/Screen.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Utf8.h"

namespace {

using uitest::UiFixture;

class InputFieldTest : public UiFixture {
protected:
    InputFieldTest() {
        auto* go = Element("name", nullptr, {100, 100}, {300, 40});
        go->AddComponent<rt::Image>();
        field = go->AddComponent<rt::InputField>();
        auto* labelGo = Element("label", go, {5, 5}, {290, 30});
        label = labelGo->AddComponent<rt::Text>();
        label->fontSize = 20;
        field->textComponent = label;
        auto* hintGo = Element("hint", go, {5, 5}, {290, 30});
        hint = hintGo->AddComponent<rt::Text>();
        hint->text = "Your name";
        field->placeholder = hint;
        field->onValueChanged.AddListener([this] { ++changes; });
        field->onEndEdit.AddListener([this] { ++endEdits; });
    }
    void Type(std::string_view utf8) {
        rt::Input::AddText(utf8);
        Frame();
    }
    void Focus() { Click({150, 120}); }

    rt::InputField* field = nullptr;
    rt::Text* label = nullptr;
    rt::Text* hint = nullptr;
    int changes = 0, endEdits = 0;
};

TEST_F(InputFieldTest, TypingNeedsFocusByClickAndShowsInTheLabel) {
    Type("ignored");
    EXPECT_EQ(field->text, "");
    EXPECT_TRUE(hint->enabled()) << "the placeholder shows while the text is empty";

    Focus();
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(ui().focused(), field);
    Type("Ann");
    Type("a");
    EXPECT_EQ(field->text, "Anna");
    EXPECT_EQ(changes, 2) << "one change per frame with typing";
    Frame();
    EXPECT_EQ(label->text, "Anna");
    EXPECT_FALSE(hint->enabled());
}

TEST_F(InputFieldTest, BackspaceRemovesWholeCodePointsAndDoesNothingOnEmpty) {
    Focus();
    Type("\b\b");
    EXPECT_EQ(field->text, "");
    EXPECT_EQ(changes, 0);

    Type("Zoë😀");
    EXPECT_EQ(field->text, "Zoë😀");
    Type("\b");
    EXPECT_EQ(field->text, "Zoë") << "the four bytes of the emoji go at once";
    Type("\b");
    EXPECT_EQ(field->text, "Zo");
    // Typing and erasing in one frame apply in order.
    Type("x\by");
    EXPECT_EQ(field->text, "Zoy");
}

TEST_F(InputFieldTest, CharacterLimitCountsCodePointsNotBytes) {
    field->characterLimit = 5;
    Focus();
    Type("héllo wörld");
    EXPECT_EQ(field->text, "héllo");
    EXPECT_EQ(rt::Utf8::CodePointCount(field->text), 5u);
    Type("\bö");
    EXPECT_EQ(field->text, "héllö");

    // Set by code: the limit applies too, and no code point is split.
    field->SetText("ééééééé");
    EXPECT_EQ(field->text, "ééééé");
    field->characterLimit = 0;
    field->SetText(std::string(300, 'a'));
    EXPECT_EQ(field->text.size(), 300u) << "0 means no limit";
}

TEST_F(InputFieldTest, BadBytesAndControlCharactersAreDropped) {
    rt::LogCapture log;
    Focus();
    Type("a\xC3");             // truncated sequence
    Type("\xFF\xFE" "b");      // never valid
    Type("\xED\xA0\x80" "c");  // an encoded surrogate
    Type("\t\x1B" "d");
    EXPECT_EQ(field->text, "abcd");
    EXPECT_TRUE(log.Contains("not UTF-8"));

    field->SetText("x\xC0\xAFy\nz");  // an overlong '/' and a newline
    EXPECT_EQ(field->text, "xyz");
}

TEST_F(InputFieldTest, ReturnOrAPressElsewhereEndsTheEdit) {
    Focus();
    Type("Bo");
    Type("b\r");
    EXPECT_EQ(field->text, "Bob");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(endEdits, 1);
    Type("more");
    EXPECT_EQ(field->text, "Bob") << "no typing without focus";

    Focus();
    rt::Input::SetKey(rt::Key::Return, true);
    Frame();
    rt::Input::SetKey(rt::Key::Return, false);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(endEdits, 2);

    // A phone shows its keyboard while the field is being edited.
    Focus();
    EXPECT_TRUE(rt::Screen::textInputWanted());
    Click({900, 600});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(endEdits, 3);
    EXPECT_FALSE(rt::Screen::textInputWanted());

    // Hiding the field drops the focus without an end-of-edit event.
    Focus();
    field->gameObject().SetActive(false);
    EXPECT_EQ(ui().focused(), nullptr);
    EXPECT_EQ(endEdits, 3);
    EXPECT_FALSE(rt::Screen::textInputWanted());
}

TEST_F(InputFieldTest, CaretMovesWithArrowsAndDrawsAfterTheLabel) {
    Focus();
    Type("ab");
    rt::Input::SetKey(rt::Key::LeftArrow, true);
    Frame();
    rt::Input::SetKey(rt::Key::LeftArrow, false);
    Type("é");
    EXPECT_EQ(field->text, "aéb");
    EXPECT_EQ(field->caretPosition(), 3u);
    rt::Input::SetKey(rt::Key::Delete, true);
    Frame();
    rt::Input::SetKey(rt::Key::Delete, false);
    EXPECT_EQ(field->text, "aé");

    // Background, two glyphs, then the caret: a plain quad right of the last glyph.
    field->caretBlinkRate = 0.f;
    Frame();
    const auto& quads = drawn.interface;
    ASSERT_EQ(quads.size(), 4u);
    const rt::Quad2D& caret = quads.back();
    EXPECT_EQ(caret.texture, nullptr);
    EXPECT_EQ(caret.color, field->caretColor);
    EXPECT_GE(caret.min.x, quads[2].max.x - 1.f);
    EXPECT_GT(caret.max.y - caret.min.y, 15.f);

    Click({900, 600});
    EXPECT_EQ(drawn.interface.size(), 3u) << "no caret without focus";
}

TEST_F(InputFieldTest, NonInteractableFieldTakesNoFocus) {
    field->interactable = false;
    Focus();
    Type("x");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text, "");
}

}  // namespace
