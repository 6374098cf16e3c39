#pragma once

#include "registers/register_window.h"

namespace vt {

// The registers of the people the lot deals with: one register window, configured per table.
RegisterConfig CustomerRegister();
RegisterConfig SupplierRegister();
RegisterConfig SalesStaffRegister();
RegisterConfig DriverRegister();
RegisterConfig CaretakerRegister();

class TRef_Customer : public RegisterWindow
{
    Q_OBJECT
public:
    explicit TRef_Customer(QWidget* parent = nullptr) : RegisterWindow(CustomerRegister(), parent) {}
};

class TRef_Supply : public RegisterWindow
{
    Q_OBJECT
public:
    explicit TRef_Supply(QWidget* parent = nullptr) : RegisterWindow(SupplierRegister(), parent) {}
};

class TRef_Sale : public RegisterWindow
{
    Q_OBJECT
public:
    explicit TRef_Sale(QWidget* parent = nullptr) : RegisterWindow(SalesStaffRegister(), parent) {}
};

class TRef_Driver : public RegisterWindow
{
    Q_OBJECT
public:
    explicit TRef_Driver(QWidget* parent = nullptr) : RegisterWindow(DriverRegister(), parent) {}
};

class TRef_Car_Man : public RegisterWindow
{
    Q_OBJECT
public:
    explicit TRef_Car_Man(QWidget* parent = nullptr) : RegisterWindow(CaretakerRegister(), parent) {}
};

} // namespace vt
