#include "data/document_rights.h"

#include "data/process_state.h"

namespace vt {

bool DocumentRights::mayChangeIssued()
{
    return processState().Login.UserLevel <= 3;
}

void DocumentRights::madeHere(const QString& number)
{
    if (!number.isEmpty())
        madeHere_.insert(number);
}

bool DocumentRights::mayChange(const QString& number) const
{
    return !number.isEmpty() && (mayChangeIssued() || madeHere_.contains(number));
}

} // namespace vt
