#pragma once

#include "etax/etax_document.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vt {

// One reason a document may not leave: the element it concerns and the rule it breaks (the rule
// file's own identifier, such as "TIV-SellerTradeParty-007", or "XML Schema").
struct ETaxFinding
{
    QString element;
    QString rule;
    QString text; // the rule's own wording, or the schema validator's
    // The Thai message shown to the user.
    QString message() const;
};

using ETaxFindings = QList<ETaxFinding>;

// Checks the XML against the kind's schema and every business rule of its rule file. The kind is
// read from the root element; an XML that is not one of the four kinds fails on that alone.
ETaxFindings CheckETaxXml(const QByteArray& xml);
// Every finding in one message, for a refusal.
QString ETaxFindingsMessage(const ETaxFindings& findings);

} // namespace vt
