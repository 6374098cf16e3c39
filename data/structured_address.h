#pragma once

#include <QString>

namespace vt {

class Connection;

// An address in the parts the electronic tax documents name separately. The sub-district,
// district and province are codes of the standard's lists (6, 4 and 2 digits); the printed
// address is kept as it was, in the fixed columns.
struct StructuredAddress
{
    QString houseNumber;
    QString building;
    QString street;
    QString subDistrictCode;
    QString districtCode;
    QString provinceCode;
    QString postcode;

    bool isEmpty() const
    {
        return houseNumber.isEmpty() && building.isEmpty() && street.isEmpty() && subDistrictCode.isEmpty()
               && districtCode.isEmpty() && provinceCode.isEmpty() && postcode.isEmpty();
    }
    friend bool operator==(const StructuredAddress&, const StructuredAddress&) = default;
};

enum class AddressOwner
{
    Company,  // keyed by the settings rows' of_no
    Customer, // keyed by cust_no
};

// The address kept under the code; empty when none is. Throws DbError.
StructuredAddress ReadStructuredAddress(Connection& connection, AddressOwner owner, const QString& code);
// Keeps the address under `code`, replacing what was kept under it and under `originalCode`. Run it
// inside the transaction that writes the owner's row. Throws DbError.
void WriteStructuredAddress(Connection& connection, AddressOwner owner, const QString& code,
                            const QString& originalCode, const StructuredAddress& address);
void DeleteStructuredAddress(Connection& connection, AddressOwner owner, const QString& code);

// Why the address cannot be kept, in Thai; empty when it can. The parts are optional, but a postcode
// is five digits and each code belongs to the one above it.
QString CheckStructuredAddress(const StructuredAddress& address);

} // namespace vt
