#pragma once

#include <QString>
#include <functional>

namespace vt {

class Connection;

// The document windows' "e-Tax" command. The electronic tax documents are written above the
// subsystems whose documents they carry, so the program installs the command here and a window
// shows its button only when one is installed.
using ETaxWindowCommand = std::function<void(Connection& connection, const QString& number)>;
void InstallETaxWindowCommand(ETaxWindowCommand command);
const ETaxWindowCommand& InstalledETaxWindowCommand();

} // namespace vt
