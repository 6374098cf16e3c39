#include "app/menu_enabling.h"

#include <array>

namespace vt {

namespace {

struct Row
{
    const char* component;
    // Enabled at levels 1 to 5; every logged-out state enables none of these.
    std::array<bool, 5> levels;
};

constexpr bool Y = true;
constexpr bool N = false;

constexpr Row kRows[] = {
    {"mbuy", {Y, Y, Y, Y, Y}},
    {"m_instock", {Y, Y, Y, Y, N}},
    {"mout_stock", {Y, Y, Y, N, Y}},
    // Notes correct issued tax invoices: the levels that may change issued documents.
    {"m_sale_note", {Y, Y, Y, N, N}},
    {"m_R_Bill", {Y, Y, Y, N, N}},
    {"m_P_Bill", {Y, Y, Y, N, N}},
    {"m_cash_drawer", {Y, Y, Y, N, Y}},
    {"m_hire", {Y, Y, Y, N, Y}},
    {"mservice", {Y, Y, Y, Y, Y}},
    {"m_inpart", {Y, Y, Y, Y, N}},
    {"m_service", {Y, Y, Y, N, Y}},
    {"mrent", {Y, Y, Y, Y, Y}},
    {"m_instock_r", {Y, Y, Y, Y, N}},
    {"m_rent", {Y, Y, Y, N, Y}},
    {"m_booking", {Y, Y, Y, N, Y}},
    {"m_calendar", {Y, Y, Y, N, Y}},
    {"m_ref", {Y, Y, Y, N, N}},
    {"m_repbuy", {Y, Y, N, N, N}},
    {"m_rep", {Y, Y, N, N, N}},
    {"m_r_service", {Y, Y, N, N, N}},
    {"m_ChooseDatabase", {Y, N, N, N, N}},
    {"m_password", {Y, Y, Y, Y, Y}},
    {"m_board", {Y, Y, Y, Y, Y}},
    {"m_setup_guide", {Y, N, N, N, N}},
};

int levelIndex(MenuState state)
{
    switch (state) {
    case MenuState::Level1:
        return 0;
    case MenuState::Level2:
        return 1;
    case MenuState::Level3:
        return 2;
    case MenuState::Level4:
        return 3;
    case MenuState::Level5:
        return 4;
    default:
        return -1;
    }
}

} // namespace

MenuState MenuStateForLevel(int userLevel)
{
    switch (userLevel) {
    case 1:
        return MenuState::Level1;
    case 2:
        return MenuState::Level2;
    case 3:
        return MenuState::Level3;
    case 4:
        return MenuState::Level4;
    case 5:
        return MenuState::Level5;
    default:
        return MenuState::WrongPassword;
    }
}

std::optional<bool> MenuEnabled(const QString& componentName, MenuState state)
{
    for (const Row& row : kRows) {
        if (componentName != QLatin1String(row.component))
            continue;
        const int level = levelIndex(state);
        return level >= 0 && row.levels[size_t(level)];
    }
    return std::nullopt;
}

QStringList MenusFollowingLogin()
{
    QStringList names;
    for (const Row& row : kRows)
        names.append(QLatin1String(row.component));
    return names;
}

} // namespace vt
