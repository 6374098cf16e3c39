#include "etax/etda_resources.h"

#include <QByteArray>
#include <QFile>
#include <cstring>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <mutex>

namespace vt {
namespace {

const char kScheme[] = "qrc:/";

struct OpenResource
{
    QByteArray data;
    qsizetype position = 0;
};

int MatchResource(const char* uri)
{
    return uri && std::strncmp(uri, kScheme, sizeof kScheme - 1) == 0 ? 1 : 0;
}

void* OpenResourceFile(const char* uri)
{
    QFile file(QLatin1Char(':') + QString::fromUtf8(uri + sizeof kScheme - 2));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return new OpenResource{file.readAll()};
}

int ReadResource(void* context, char* buffer, int length)
{
    auto* resource = static_cast<OpenResource*>(context);
    const qsizetype count = std::min<qsizetype>(length, resource->data.size() - resource->position);
    std::memcpy(buffer, resource->data.constData() + resource->position, static_cast<size_t>(count));
    resource->position += count;
    return static_cast<int>(count);
}

int CloseResource(void* context)
{
    delete static_cast<OpenResource*>(context);
    return 0;
}

} // namespace

void InstallEtdaResourceReader()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlRegisterInputCallbacks(MatchResource, OpenResourceFile, ReadResource, CloseResource);
    });
}

QString EtdaStandardFile(const QString& fileName)
{
    return QStringLiteral("qrc:/etda/schema/ETDA/data/standard/") + fileName;
}

QString EtdaResourcePath(const QString& relativePath)
{
    return QStringLiteral(":/etda/schema/") + relativePath;
}

} // namespace vt
