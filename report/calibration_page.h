#pragma once

#include "report/output.h"

namespace vt {

// The page an owner lays over a pre-printed form against the light to line the margins up: the
// form's paper with a millimetre grid (bolder every 5 mm, numbered every 10 mm from the paper's
// edges) and a box, with its text small inside, where each of the form's texts on its first page
// lands with the margins it was laid out with.
LaidOutDocument LayOutCalibrationPage(const LaidOutDocument& form);

namespace calibration_texts {
inline const QString kTitle = QStringLiteral("พิมพ์ทดสอบ");
} // namespace calibration_texts

} // namespace vt
