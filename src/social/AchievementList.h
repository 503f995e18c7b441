// The achievements screen: one row for each achievement of the catalogue, with its title and
// whether it is earned, made from a row template and brought up to date each time it is shown.
#pragma once

#include "runtime/scene/Component.h"

#include <string>
#include <vector>

namespace rt {
class Text;
}

class AchievementList : public rt::Component {
public:
    // A row: a RectTransform with the children "Title" and "State" (text labels) and "Mark" (an
    // image, tinted by state). The rows are laid from the top down, m_RowHeight apart.
    rt::Ref<rt::GameObject> m_RowTemplate;
    float m_RowHeight = 34.f;
    rt::Ref<rt::Text> m_Summary;  // "3 of 13 earned"
    std::string m_EarnedText = "Earned";
    std::string m_OpenText = "Not yet";

    void OnEnable() override;
    void Refresh();
    const std::vector<rt::Ref<rt::GameObject>>& Rows() const { return rows_; }

private:
    void BuildRows();
    std::vector<rt::Ref<rt::GameObject>> rows_;
};
