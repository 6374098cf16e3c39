#pragma once

#include <QString>

namespace vt {

// The standard's schemas and rule files travel inside the program as Qt resources. libxml2 reads
// them, and follows their relative includes, through "qrc:/…" addresses this installs once.
void InstallEtdaResourceReader();

// "qrc:/etda/schema/ETDA/data/standard/<file>"
QString EtdaStandardFile(const QString& fileName);
// ":/etda/schema/…", for QFile
QString EtdaResourcePath(const QString& relativePath);

} // namespace vt
