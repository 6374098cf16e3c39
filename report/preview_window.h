#pragma once

#include "report/output.h"

#include <QWidget>

class QLabel;
class QScrollArea;

namespace vt {

// Said after a document is saved as PDF; %1 is the file's full path.
inline const QString kPdfSaved = QStringLiteral("บันทึกเอกสารเป็นแฟ้ม PDF แล้ว ที่ %1");

// Shows a laid-out document page by page, with zoom, printing and saving as PDF.
// The file name the preview suggests for a PDF: the title, and the document number if any.
QString suggestedPdfName(const LaidOutDocument& document);

class TReportPreview : public QWidget
{
    Q_OBJECT

public:
    explicit TReportPreview(LaidOutDocument document, QWidget* parent = nullptr);

    int currentPage() const { return page_; }
    double zoom() const { return zoom_; }
    void showPage(int index);
    void setZoom(double zoom);
    void printDocument();
    void saveAsPdf();

private:
    void render();

    LaidOutDocument document_;
    int pageCount_ = 0;
    int page_ = 0;
    LaidOutPage shown_;
    int shownIndex_ = -1;
    double zoom_ = 1.0;
    QLabel* picture_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};

} // namespace vt
