#pragma once

#include <QByteArray>
#include <QString>
#include <libxml/xmlstring.h>

namespace vt::xml {

// libxml2 speaks unsigned char UTF-8; these keep the casts in one place.
inline const xmlChar* X(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}
inline const xmlChar* X(const QByteArray& text)
{
    return reinterpret_cast<const xmlChar*>(text.constData());
}
inline QString Q(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

} // namespace vt::xml
