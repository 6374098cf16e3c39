#pragma once

#include "data/connection.h"
#include "widgets/enter_key.h"

#include <QWidget>
#include <functional>

namespace vt {

// The life every child window shares: its own connection, configured when it is made and opened
// at its first query; its lists loaded once, when it is first shown; its connection closed and the
// window freed when it closes.
class ChildWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ChildWindow(QWidget* parent = nullptr);
    ~ChildWindow() override;

    Connection& connection() { return connection_; }

    // Runs a user command. An engine failure the command does not answer itself shows the engine's
    // text in an error box and ends the command; the window stays usable. Returns false then.
    bool runCommand(const std::function<void()>& command);

protected:
    // Loads lists and settings; runs once, at the first showing.
    virtual void firstActivation() {}
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    Connection connection_;
    bool firstActivationPending_ = true;
};

} // namespace vt
