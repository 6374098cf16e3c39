#pragma once

#include <QString>
#include <optional>

namespace vt {

// Whether a file the program is asked to write (a PDF, an export) may go to `path`: never onto the
// database or any file already in the data folder, and never under a name the data folder reserves
// for itself. Returns the refusal text, or nullopt when the path may be written.
std::optional<QString> RefuseDataFolderFile(const QString& path, const QString& dataFolder);

} // namespace vt
