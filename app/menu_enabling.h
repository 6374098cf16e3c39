#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vt {

// The situations after which the main menus are set.
enum class MenuState
{
    Start,
    AfterLogout,
    Level1,
    Level2,
    Level3,
    Level4,
    Level5,
    WrongPassword,
};

MenuState MenuStateForLevel(int userLevel);

// Whether the menu or entry with this component name is enabled in the state; nullopt for the
// entries that are always enabled.
std::optional<bool> MenuEnabled(const QString& componentName, MenuState state);

// The component names whose enabling follows the login state.
QStringList MenusFollowingLogin();

} // namespace vt
