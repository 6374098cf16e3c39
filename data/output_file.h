#pragma once

#include <QString>
#include <optional>

namespace vt {

// Whether a file the program is asked to write (a PDF, an export) may go to `path`: never onto the
// data folder's own files (the database and everything named after it, postgres.ini, app_path.txt,
// logo.bmp, the picture folder), whether they exist yet or not, nor onto another name for the
// database. The user's own documents in the data folder may be written. Returns the refusal text,
// or nullopt when the path may be written.
std::optional<QString> RefuseDataFolderFile(const QString& path, const QString& dataFolder);

} // namespace vt
