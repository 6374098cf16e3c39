#include "registers/party_columns.h"

namespace vt {

ColumnValues PartyColumnValues(const PartyFields& party)
{
    return {
        {QStringLiteral("cust_no"), party.code},        {QStringLiteral("cust_name"), party.name},
        {QStringLiteral("cust_add1"), party.address1},  {QStringLiteral("cust_add2"), party.address2},
        {QStringLiteral("cust_add4"), party.province},  {QStringLiteral("cust_zip"), party.postcode},
        {QStringLiteral("cust_tel"), party.phone},      {QStringLiteral("cust_fax"), party.fax},
        {QStringLiteral("cust_cre"), party.creditTerm}, {QStringLiteral("cust_disc"), 0.0},
        {QStringLiteral("cust_group"), party.grade},
    };
}

} // namespace vt
