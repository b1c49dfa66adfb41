#pragma once
// An amount of money shown in a text, as AcNumMgr::ACNum writes it. The
// text is formatted again only when the amount changes or something else
// wrote over it: every dig changes the money, and each change refreshes the
// prices and incomes beside it, which seldom move.
//
//   AmountLabel income{AcNumCdt::Float, "${0} / sec"};
//   income.Show(txtIncome, MinecarMgr::Instance().IncomePerSecond());

#include <string>
#include <string_view>

#include "economy/AcNumMgr.h"
#include "platform/scene/Object.h"

class Text;

class AmountLabel {
public:
    // `pattern` places the formatted amount at "{0}".
    explicit AmountLabel(AcNumCdt cdt = AcNumCdt::Auto, std::string_view pattern = "{0}");

    // Writes the amount into `text`; nothing when `text` is null.
    void Show(Text* text, double amount);

private:
    AcNumCdt m_cdt;
    std::string m_pattern;
    Ref<Text> m_shownIn;
    double m_shownAmount = 0;
    std::string m_shown;  // what it last wrote, to see it is still there
};
