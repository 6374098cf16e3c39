#pragma once

#include "idcard/thai_id_card.h"

#include <functional>

namespace vt {

struct IdCardReadOptions
{
    // How long to wait for a card to be put in; 0: it must be in already.
    int waitMs = 0;
    // Asked a few times a second while waiting; true gives up with IdCardError::Kind::Cancelled.
    std::function<bool()> cancelled;
    IdCardPhoto photo = IdCardPhoto::Read;
};

// Reads the Thai ID card through the platform's PC/SC service, from the one reader that holds a
// card. Blocks (a window calls it on a worker thread); throws IdCardError.
ThaiIdCard ReadIdCardFromReader(const IdCardReadOptions& options);

} // namespace vt
