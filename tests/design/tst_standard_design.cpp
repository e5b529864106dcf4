// The standard designs print exactly what the fixed layouts printed before designs were data:
// labels filled with real texts (one too long for its line, so the cut shows) and a logo,
// painted at 300 dpi and compared pixel for pixel with pictures kept from before the change.
#include "design/LabelTemplate.h"
#include "platform/ProcessFormats.h"
#include "report/PictureView.h"
#include "report/Report.h"
#include "report/TextView.h"
#include "support/ReportSheets.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>

namespace {

// A logo whose every pixel differs from its neighbours, so a shift or a change of scaling shows.
QImage PatternLogo(QSize size) {
    QImage logo(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            logo.setPixel(x, y, qRgb(x % 256, y % 256, (x * 3 + y * 7) % 256));
    }
    return logo;
}

const QStringList Texts = {
    QStringLiteral("Cantina Colle dei Gelsi - Barolo"),
    QStringLiteral("Barolo"),
    QStringLiteral("Denominazione di Origine Controllata e Garantita"),
    QStringLiteral("Imbottigliato all'origine da Fattoria Castel Rovere"),
    QStringLiteral("Prodotto in Italia - Vendemmia 2021"),
    QStringLiteral("750 ml ℮"),
    QStringLiteral("14,5% vol"),
    QStringLiteral("Contiene solfiti"),
    QStringLiteral("Lotto L24-07"),
};

const QStringList Views = {
    QStringLiteral("txtCima"),   QStringLiteral("txtNome"),   QStringLiteral("txtSottotitolo"),
    QStringLiteral("txtRigo01"), QStringLiteral("txtRigo02"), QStringLiteral("txtRigo03"),
    QStringLiteral("txtRigo04"), QStringLiteral("txtRosso"),  QStringLiteral("txtCalce")};

// The label and 1 mm around it, cut from its A4 sheet painted at 300 dpi.
QImage PrintedLabel(Report& report, QSizeF labelMm) {
    const QList<QImage> sheets = Sheets(report, Device::Image);
    if (sheets.size() != 1)
        return {};
    return sheets.front().copy(Px(9), Px(9), Px(labelMm.width() + 2), Px(labelMm.height() + 2));
}

} // namespace

class TestStandardDesign : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetProcessFormats(); }
    void standardPrintsAsBefore_data();
    void standardPrintsAsBefore();
};

void TestStandardDesign::standardPrintsAsBefore_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSizeF>("label");
    QTest::addColumn<QString>("kept");
    QTest::newRow("vertical") << int(Orientation::Verticale) << QSizeF(95, 120)
                              << QStringLiteral("standard_verticale.png");
    QTest::newRow("horizontal") << int(Orientation::Orizzontale) << QSizeF(110, 85)
                                << QStringLiteral("standard_orizzontale.png");
}

void TestStandardDesign::standardPrintsAsBefore() {
    QFETCH(int, orientation);
    QFETCH(QSizeF, label);
    QFETCH(QString, kept);
    auto report = LabelTemplate(Orientation(orientation));
    report->FindObject<PictureView>(QStringLiteral("imgLogo"))
        ->setPicture(PatternLogo(LogoPrintPixels(Orientation(orientation))));
    for (int i = 0; i < Views.size(); ++i)
        report->FindObject<TextView>(Views[i])->setText(Texts[i]);
    const QImage printed = PrintedLabel(*report, label).convertToFormat(QImage::Format_RGB32);
    const QImage before =
        QImage(QStringLiteral(FIXTURES "/") + kept).convertToFormat(QImage::Format_RGB32);
    if (printed != before) {
        const QString saved = QDir::current().absoluteFilePath(kept);
        printed.save(saved);
        QFAIL(qPrintable(QStringLiteral("the label prints otherwise than before; what printed "
                                        "is in %1")
                             .arg(saved)));
    }
}

QTEST_MAIN(TestStandardDesign)
#include "tst_standard_design.moc"
