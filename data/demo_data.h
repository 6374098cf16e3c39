#pragma once

#include <QString>
#include <optional>

namespace vt {

class Connection;

// Realistic sample data for trying the program: a company, parties, staff, vehicles bought into
// stock and a few sales. Throws DbError.
void InsertDemoData(Connection& connection);

// The demo vehicles' photographs, written into the picture folder; the error text on failure.
std::optional<QString> WriteDemoPictures(const QString& pictureFolder);

} // namespace vt
