#pragma once

#include "hire/hp_contracts.h"
#include "report/output.h"

#include <optional>

namespace vt {

class Connection;

// The contract with its payment table (the THpSchedule report with the contract's particulars
// above the table); nullopt when there is no such contract.
std::optional<LaidOutDocument> LayOutHpContract(Connection& connection, const QString& contract);
// The receipt of one payment: a receipt and tax invoice where it carries VAT.
std::optional<LaidOutDocument> LayOutHpReceipt(Connection& connection, const QString& receipt);
// What closes the contract on `day`, with its discount and a PromptPay code for the exact amount.
std::optional<LaidOutDocument> LayOutHpPayoffQuote(Connection& connection, const QString& contract, const QDate& day);
// The notice ending the contract after the missed instalments, with the day from which the
// vehicle may be sold and the amount that buys it back; dated by its first printing.
std::optional<LaidOutDocument> LayOutHpNotice(Connection& connection, const QString& contract);

} // namespace vt
