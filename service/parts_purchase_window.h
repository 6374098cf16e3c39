#pragma once

#include "data/process_state.h"
#include "trading/tmobile.h"

namespace vt {

// Parts bought from suppliers into the parts stock: the buy/sell window working on the parts
// register and the parts purchase tables.
class Tmobile_service : public Tmobile
{
    Q_OBJECT
public:
    explicit Tmobile_service(QWidget* parent = nullptr) : Tmobile(kTradeModeBuy, Goods::Parts, parent)
    {
        setObjectName(QStringLiteral("Tmobile_service"));
    }
};

} // namespace vt
