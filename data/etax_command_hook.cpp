#include "data/etax_command_hook.h"

namespace vt {
namespace {

ETaxWindowCommand& Installed()
{
    static ETaxWindowCommand command;
    return command;
}

} // namespace

void InstallETaxWindowCommand(ETaxWindowCommand command)
{
    Installed() = std::move(command);
}

const ETaxWindowCommand& InstalledETaxWindowCommand()
{
    return Installed();
}

} // namespace vt
