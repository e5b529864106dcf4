/*
 * Rewrites the page boxes of a PDF held in memory through qpdf. The pages are read in order and
 * matched one to one with boxes. Each page's MediaBox is resized around its current top-left
 * corner and its CropBox removed. Its TrimBox and BleedBox are placed from top-left offsets
 * converted to PDF's bottom-up coordinates. The document is then written back to a buffer. Any
 * exception qpdf throws, from reading or writing, becomes a translated message in error, with no
 * result returned.
 */
#include "PdfPageBoxes.h"

#include <QCoreApplication>
#include <exception>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

// This file is built as C++17 (see src/CMakeLists.txt): qpdf 11's headers hold a vector of a
// class inside that class, which clang's C++20 library will not take.

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("PrintShop", text);
}

// Arguments in PDF rectangle order: lower-left x and y, then upper-right x and y.
QPDFObjectHandle Box(double llx, double lly, double urx, double ury) {
    return QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(llx, lly, urx, ury));
}

} // namespace

std::optional<QByteArray> WithPageBoxes(const QByteArray& pdf,
                                        const std::vector<PdfPageBoxes>& boxes, QString* error) {
    // error may be null, in which case the reason is dropped and only the empty result signals
    // failure.
    const auto fail = [error](const QString& why) -> std::optional<QByteArray> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    try {
        QPDF document;
        // The first argument only names the input in qpdf's messages; the bytes are read from pdf
        // directly.
        document.processMemoryFile("etichette", pdf.constData(), std::size_t(pdf.size()));
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(document).getAllPages();
        // boxes[i] belongs to page i, so a count mismatch cannot be paired and the PDF is left
        // unchanged.
        if (pages.size() != boxes.size())
            return fail(Tr("il PDF non ha una pagina per etichetta"));
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const PdfPageBoxes& page = boxes[i];
            const QPDFObjectHandle::Rectangle drawn = pages[i].getMediaBox().getArrayAsRectangle();
            // PDF measures up from the bottom; the page's top-left corner stays where it was.
            const double left = drawn.llx;
            // A drawn MediaBox of [0 0 596 842] with height 300.5 becomes [0 541.5 width 842],
            // keeping the top edge at 842.
            const double top = drawn.ury;
            QPDFObjectHandle object = pages[i].getObjectHandle();
            object.replaceKey("/MediaBox", Box(left, top - page.height, left + page.width, top));
            // Without a CropBox, viewers fall back to the new MediaBox instead of a stale crop.
            object.removeKey("/CropBox");
            const double trimLeft = left + page.trimLeft;
            // Offsets measured down from the top are subtracted from top. With top 842 and trimTop
            // 36, the trim's upper edge lies at 806.
            const double trimTop = top - page.trimTop;
            object.replaceKey("/TrimBox", Box(trimLeft, trimTop - page.trimHeight,
                                              trimLeft + page.trimWidth, trimTop));
            // The bleed box is the trim box grown by bleed on all four sides.
            object.replaceKey("/BleedBox",
                              Box(trimLeft - page.bleed, trimTop - page.trimHeight - page.bleed,
                                  trimLeft + page.trimWidth + page.bleed, trimTop + page.bleed));
        }
        QPDFWriter writer(document);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
        // The buffer's bytes are copied into the QByteArray before the shared Buffer is released.
        return QByteArray(reinterpret_cast<const char*>(written->getBuffer()),
                          qsizetype(written->getSize()));
    } catch (const std::exception& failure) {
        return fail(Tr("il PDF non si completa (%1)").arg(QString::fromLocal8Bit(failure.what())));
    }
}
