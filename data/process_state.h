#pragma once

#include <QString>

namespace vt {

struct LoginState
{
    QString LoginName;
    // 0 when nobody is logged in or the last password was wrong, else 1 (administrator) … 5.
    int UserLevel = 0;
};

inline constexpr int kTradeModeSell = 1;
inline constexpr int kTradeModeBuy = 3;

// What a document window hands to the print window it opens, set just before opening it.
struct PrintRequest
{
    int DocumentKind = 0; // the document kind digit (1 or 2 for sales)
    int CopyKind = 0;     // which print button: 1 the first, 2 the second
    QString DocumentNumber;
};

// The few values the main window hands to the windows it opens; used on the interface thread only.
struct ProcessState
{
    LoginState Login;
    int TradeWindowMode = 0;      // kTradeModeSell or kTradeModeBuy for the buy/sell window
    bool TradeWindowOpen = false; // at most one buy/sell window at a time
    QString TradeReportKind;      // "0" purchases, "1" sales for the buy/sell report
    PrintRequest Print;
};

ProcessState& processState();

} // namespace vt
