// Filling the achievements screen from the catalogue.
#include "social/AchievementList.h"

#include "runtime/log/Log.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"
#include "social/Achievement.h"

namespace {
// Fills the screen with one row per catalogue entry. OnEnable calls Refresh, which has BuildRows
// clone the template the first time and afterwards only rewrites texts and tints. A row's position
// in rows_ is its achievement number, so the order must not change.
const bool registered = rt::RegisterComponent<AchievementList>("AchievementList")
                            .Field("m_RowTemplate", &AchievementList::m_RowTemplate)
                            .Field("m_RowHeight", &AchievementList::m_RowHeight)
                            .Field("m_Summary", &AchievementList::m_Summary)
                            .Field("m_EarnedText", &AchievementList::m_EarnedText)
                            .Field("m_OpenText", &AchievementList::m_OpenText)
                            .Method("Refresh", &AchievementList::Refresh)
                            .Done();

const rt::Color kEarned{0.98f, 0.8f, 0.15f, 1.f};
const rt::Color kOpen{0.35f, 0.4f, 0.48f, 1.f};

// Gives null both when the child is missing and when it has no Text, so a template may leave out a
// label.
rt::Text* LabelOf(rt::GameObject& row, const char* child) {
    rt::Transform* t = row.transform().Find(child);
    return t ? t->gameObject().GetComponent<rt::Text>() : nullptr;
}

}  // namespace

void AchievementList::OnEnable() { Refresh(); }

void AchievementList::BuildRows() {
    if (!m_RowTemplate) {
        rt::Log::Error("AchievementList on '" + name() + "': m_RowTemplate is not set");
        return;
    }
    for (int n = 0; n < Achievement::CatalogueSize; ++n) {
        rt::GameObject* row = rt::Instantiate(*m_RowTemplate, &transform());
        row->name = "Row" + std::to_string(n);
        // Activated explicitly, so the template itself can stay inactive in the scene.
        row->SetActive(true);
        // Counted down from the template's own position: at a height of 34, row 0 stays in place
        // and row 3 sits 102 lower.
        if (auto* rect = row->GetComponent<rt::RectTransform>()) rect->anchoredPosition.y -= m_RowHeight * static_cast<float>(n);
        rows_.emplace_back(row);
    }
}

void AchievementList::Refresh() {
    // Without a template rows_ stays empty, so each Refresh tries again and logs the error again,
    // and the summary shows 0 earned.
    if (rows_.empty()) BuildRows();
    int earned = 0;
    for (size_t n = 0; n < rows_.size(); ++n) {
        // An empty reference is skipped but keeps its slot, so the later rows still match their
        // numbers.
        if (!rows_[n]) continue;
        const auto number = static_cast<AchievementNumber>(n);
        const bool isEarned = Achievement::IsEarned(number);
        earned += isEarned;
        if (rt::Text* title = LabelOf(*rows_[n], "Title")) title->SetText(Achievement::FromCatalogue(number).GetAchievementText());
        if (rt::Text* state = LabelOf(*rows_[n], "State")) {
            state->SetText(isEarned ? m_EarnedText : m_OpenText);
            state->color = isEarned ? kEarned : kOpen;
        }
        if (rt::Transform* mark = rows_[n]->transform().Find("Mark"))
            if (auto* image = mark->gameObject().GetComponent<rt::Image>()) image->color = isEarned ? kEarned : kOpen;
    }
    if (m_Summary)
        m_Summary->SetText(std::to_string(earned) + " of " + std::to_string(Achievement::CatalogueSize) + " earned");
}
