#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

/// The boxes of one page of a PDF, in points from its top-left corner, where Qt's painter has
/// its origin: the page's exact size, the cut and the bleed round it.
struct PdfPageBoxes {
    double width = 0;
    double height = 0;
    double trimLeft = 0;
    double trimTop = 0;
    double trimWidth = 0;
    double trimHeight = 0;
    double bleed = 0;
};

/// `pdf` with each page's MediaBox made exactly `boxes`' size (its top-left corner kept), and
/// its TrimBox and BleedBox set, through libqpdf: Qt's PDF writer writes only a MediaBox, in
/// whole points. None, with `error` set, when the PDF does not read or has another number of
/// pages.
std::optional<QByteArray> WithPageBoxes(const QByteArray& pdf,
                                        const std::vector<PdfPageBoxes>& boxes, QString* error);
