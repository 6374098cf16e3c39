#include "data/address_codes.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <mutex>

namespace vt {
namespace {

// The enumerations of one of the standard's code list schemas (carried as resources), each with
// the Thai name its annotation gives.
PlaceCodes ReadCodeList(const QString& fileName)
{
    QFile file(QStringLiteral(":/etda/schema/ETDA/codelist/standard/") + fileName);
    PlaceCodes codes;
    if (!file.open(QIODevice::ReadOnly))
        return codes;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("enumeration"))
            codes.append({xml.attributes().value(QLatin1String("value")).toString(), QString()});
        else if (xml.name() == QLatin1String("Name") && !codes.isEmpty() && codes.last().name.isEmpty())
            codes.last().name = xml.readElementText().trimmed();
    }
    return codes;
}

struct Lists
{
    PlaceCodes provinces;
    PlaceCodes districts;
    PlaceCodes subDistricts;
    QHash<QString, QString> names;
};

const Lists& AllLists()
{
    static Lists lists;
    static std::once_flag once;
    std::call_once(once, [] {
        lists.provinces = ReadCodeList(QStringLiteral("ThaiISOCountrySubdivisionCode_1p0.xsd"));
        lists.districts = ReadCodeList(QStringLiteral("TISICityName_1p0.xsd"));
        lists.subDistricts = ReadCodeList(QStringLiteral("TISICitySubDivisionName_1p0.xsd"));
        for (const PlaceCodes* list : {&lists.provinces, &lists.districts, &lists.subDistricts}) {
            for (const PlaceCode& place : *list)
                lists.names.insert(place.code, place.name);
        }
    });
    return lists;
}

PlaceCodes StartingWith(const PlaceCodes& list, const QString& prefix)
{
    PlaceCodes out;
    if (prefix.isEmpty())
        return out;
    for (const PlaceCode& place : list) {
        if (place.code.startsWith(prefix))
            out.append(place);
    }
    return out;
}

} // namespace

PlaceCodes Provinces()
{
    return AllLists().provinces;
}

PlaceCodes DistrictsOf(const QString& provinceCode)
{
    return StartingWith(AllLists().districts, provinceCode);
}

PlaceCodes SubDistrictsOf(const QString& districtCode)
{
    return StartingWith(AllLists().subDistricts, districtCode);
}

QString PlaceName(const QString& code)
{
    return AllLists().names.value(code);
}

} // namespace vt
