#pragma once

#include <QString>
#include <optional>

namespace vt {

// The logo the documents print, in the data folder.
QString CompanyLogoFile(const QString& dataFolder);

namespace company_logo_texts {
inline const QString kUnreadable = QStringLiteral("ไม่สามารถอ่านรูปภาพจากแฟ้ม %1");
inline const QString kCannotWrite = QStringLiteral("ไม่สามารถเขียนแฟ้ม %1");
inline const QString kMissing = QStringLiteral("ไม่พบแฟ้ม %1");
inline const QString kCannotRead = QStringLiteral("ไม่สามารถอ่านแฟ้ม %1");
} // namespace company_logo_texts

// Makes the picture at `sourcePath` the company's logo: written as the data folder's logo.bmp,
// centred on a white square (the documents print the logo in a square, and would stretch anything
// else), large pictures scaled down. The old logo stays unless the new one was written whole.
// Returns the refusal text, or nullopt when the logo was replaced.
std::optional<QString> InstallCompanyLogo(const QString& dataFolder, const QString& sourcePath);

} // namespace vt
