#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <functional>

/// A word on a PDF page and its box, in mm from the page's top-left corner.
struct PdfWord {
    QString text;
    QRectF mm;
};

/// A PDF page: its size in mm and its words.
struct PdfPage {
    QSizeF mm;
    QList<PdfWord> words;
};

/// The pages of a PDF with their words, as poppler's pdftotext reads them; empty if it cannot.
QList<PdfPage> ReadPdfWords(const QString& path);

/// The text of a PDF as pdftotext lays it out (-layout): lines from the top as a reader sees
/// them, turned text read turned; empty if it cannot.
QString ReadPdfText(const QString& path);

/// Every page of a PDF as a picture at `dpi` (poppler's pdftoppm), in order; empty if it cannot.
QList<QImage> RasterisePdf(const QString& path, int dpi);

/// Along a line of pixels from `from` towards `to` (not included): the middle of the first run
/// of pixels where `inked` holds, as a coordinate (a run of the one pixel i gives i + 0.5); NaN
/// if there is none.
double FirstRun(int from, int to, const std::function<bool(int)>& inked);

/// Not white: anything printed, anti-aliased edges included.
bool Inked(QRgb colour);

/// The box (mm) of a black outline on `sheet` (a picture at `dpi` of a sheet) that should lie at
/// `expected`: each side is found from 3 mm outside it, inwards along the middle row or column
/// of `expected`, as the middle of the first stroke met. Sides not found are NaN.
QRectF FindOutline(const QImage& sheet, int dpi, const QRectF& expected);

/// Whether two boxes (mm) agree to `tolerance` mm on every side.
bool SameBox(const QRectF& found, const QRectF& expected, double tolerance);

/// "x, y, w x h mm", for failure messages.
QString Describe(const QRectF& mm);

/// A label box on a printed sheet: page (0 first) and mm from the page's corner.
struct LabelBox {
    int page;
    QRectF mm;
};
using LabelBoxes = QList<LabelBox>;

/// Checks printed label sheets (a QtTest check): as many pages as `pages`, each of `pageMm`
/// (A4 portrait unless given), each label's black outline where `boxes` puts it (`tolerance`
/// mm), nothing printed outside the labels.
void CheckLabelSheets(const QString& pdf, const LabelBoxes& boxes, int pages, double tolerance,
                      QSizeF pageMm = QSizeF(210, 297));
