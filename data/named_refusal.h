#pragma once

#include <QString>

namespace vt {

// A refusal followed by what it refuses (a vehicle, a part, a document), so that a clerk with
// several windows open, or several lines in one, knows which one it is about:
// "จำนวนไม่พอ... : 1กข1234 TOYOTA VIOS".
inline QString NamedRefusal(const QString& refusal, const QString& code, const QString& name = {})
{
    const QString subject = QString(code.trimmed() + QLatin1Char(' ') + name.trimmed()).trimmed();
    return subject.isEmpty() ? refusal : refusal + QStringLiteral(" : ") + subject;
}

} // namespace vt
