#include "economy/AmountLabel.h"

#include <fmt/format.h>

#include "platform/ui/Text.h"

namespace {
constexpr int kUnitCount = 3;
}  // namespace

AmountLabel::AmountLabel(AcNumCdt cdt, std::string_view pattern) : m_cdt(cdt), m_pattern(pattern) {}

void AmountLabel::Show(Text* text, double amount) {
    if (!text) return;
    // A NaN amount never equals itself, so it is formatted every time, as ACNum shows it.
    if (text == m_shownIn && amount == m_shownAmount && text->text() == m_shown) return;
    m_shown = fmt::format(fmt::runtime(m_pattern), AcNumMgr::ACNum(amount, m_cdt, kUnitCount));
    m_shownIn = text;
    m_shownAmount = amount;
    text->set_text(m_shown);
}
