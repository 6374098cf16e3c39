#pragma once

#include "registers/register_window.h"

namespace vt {

// The parts and service charges, and the mechanics: the register window configured per table.
RegisterConfig PartRegister();
RegisterConfig MechanicRegister();

class TRef_Part_Sql : public RegisterWindow
{
    Q_OBJECT
public:
    explicit TRef_Part_Sql(QWidget* parent = nullptr) : RegisterWindow(PartRegister(), parent) {}
};

class TRef_Maker_Sql : public RegisterWindow
{
    Q_OBJECT
public:
    explicit TRef_Maker_Sql(QWidget* parent = nullptr) : RegisterWindow(MechanicRegister(), parent) {}
};

} // namespace vt
