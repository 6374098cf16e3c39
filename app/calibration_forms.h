#pragma once

#include "data/company_settings.h"
#include "report/output.h"

#include <QStringList>

namespace vt {

class Connection;

// The forms a calibration print can be made for, by their layout names (TPrnDO8 … TPrnFine3,
// TrOut2 for the repair sheet), with the caption the settings window lists them by.
struct CalibrationForm
{
    QString name;
    QString caption;
};
QList<CalibrationForm> CalibrationForms();

// The form laid out with the margins and options of `settings` (as typed, before they are saved),
// filled with the newest document of its kind so that the boxes show where real values land;
// empty values where there is none yet.
LaidOutDocument LayOutFormForCalibration(Connection& connection, const QString& formName,
                                         const CompanySettings& settings);

} // namespace vt
