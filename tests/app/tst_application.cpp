#include "app/Application.h"
#include "archive/FileError.h"
#include "support/ModalBoxes.h"

#include <QTest>

namespace {

// A control whose click fails in a way no command caught.
class Failing : public QWidget {
public:
    std::function<void()> fail;

protected:
    void mouseReleaseEvent(QMouseEvent*) override { fail(); }
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void uncaughtErrorIsShownWithItsOwnTextAndTheProgramGoesOn_data();
    void uncaughtErrorIsShownWithItsOwnTextAndTheProgramGoesOn();
};

void TestApplication::uncaughtErrorIsShownWithItsOwnTextAndTheProgramGoesOn_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("file error") << 0 << QStringLiteral("/archivio/Etichette.pro: disco pieno");
    QTest::newRow("anything else") << 1 << QStringLiteral("Errore imprevisto.");
}

void TestApplication::uncaughtErrorIsShownWithItsOwnTextAndTheProgramGoesOn() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    Failing widget;
    widget.fail = [kind] {
        if (kind == 0)
            throw FileError(QStringLiteral("/archivio/Etichette.pro"),
                            QStringLiteral("disco pieno"));
        throw 42;
    };
    widget.resize(50, 50);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));

    ModalBoxes boxes;
    QTest::mouseClick(&widget, Qt::LeftButton);
    QVERIFY(boxes.waitForBoxes(1));
    QCOMPARE(boxes.boxes().first().icon, QMessageBox::Critical);
    QCOMPARE(boxes.boxes().first().title, QStringLiteral("Brindora"));
    QCOMPARE(boxes.boxes().first().text, text);
    QVERIFY(widget.isVisible());
}

int main(int argc, char* argv[]) {
    Application application(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
