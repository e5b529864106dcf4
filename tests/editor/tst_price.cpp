#include "editor/Editor.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// The price box of the vertical editor, typed into and left as a user does.
class TestPrice : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typedPricesAreNormalisedOnLeaving_data();
    void typedPricesAreNormalisedOnLeaving();
    void pastedTextBypassesTheKeyFilter_data();
    void pastedTextBypassesTheKeyFilter();
    void keyFilterLetsOnlyDigitsAndTheCommaThrough();
    void tabStillLeavesTheBox();
    void typingStopsAtFifteenCharacters();

private:
    QLineEdit* Box(const char* name) const {
        return editor_->findChild<QLineEdit*>(QLatin1String(name));
    }
    void Enter(const QString& keys);
    void Leave();

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<Editor> editor_;
};

void TestPrice::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    editor_ = std::make_unique<Editor>(Orientation::Verticale, QDir(folder_->path()));
    editor_->showMaximized();
    QVERIFY(QTest::qWaitForWindowActive(editor_.get()));
}

void TestPrice::cleanup() {
    editor_.reset();
}

// Into the box, over whatever it held.
void TestPrice::Enter(const QString& keys) {
    QLineEdit* box = Box("txtPrezzo");
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, keys);
}

// The user clicks into another box.
void TestPrice::Leave() {
    QTest::mouseClick(Box("txtNote"), Qt::LeftButton);
    QTRY_VERIFY(!Box("txtPrezzo")->hasFocus());
}

void TestPrice::typedPricesAreNormalisedOnLeaving_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("empty") << ""
                           << "0,00";
    QTest::newRow("5") << "5"
                       << "5,00";
    QTest::newRow("5,5") << "5,5"
                         << "5,50";
    QTest::newRow("5,55") << "5,55"
                          << "5,55";
    QTest::newRow("12,345") << "12,345"
                            << "12,35";
    QTest::newRow("0,125 exact half rounds up") << "0,125"
                                                << "0,13";
    QTest::newRow("1,005 lies below its half") << "1,005"
                                               << "1,00";
    QTest::newRow("0,015 lies below its half") << "0,015"
                                               << "0,01";
    QTest::newRow("0,999") << "0,999"
                           << "1,00";
    QTest::newRow(",5") << ",5"
                        << "0,50";
    QTest::newRow("5,") << "5,"
                        << "5,00";
    QTest::newRow("007") << "007"
                         << "7,00";
    QTest::newRow("lone comma") << ","
                                << "0,00";
    QTest::newRow("two commas") << "1,2,3"
                                << "0,00";
    QTest::newRow("fifteen nines") << QString(15, u'9') << QString(15, u'9') + ",00";
    QTest::newRow("ten to the fourteenth") << "100000000000000"
                                           << "100000000000000,00";
}

void TestPrice::typedPricesAreNormalisedOnLeaving() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Enter(typed);
    QCOMPARE(Box("txtPrezzo")->text(), typed);
    Leave();
    QCOMPARE(Box("txtPrezzo")->text(), shown);
}

void TestPrice::pastedTextBypassesTheKeyFilter_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");

    QTest::newRow("negative drops toward zero") << "-5,555"
                                                << "-5,54";
    QTest::newRow("exponent form") << "1E20"
                                   << "1E20,00";
    QTest::newRow("exponent with fraction") << "1,5e20"
                                            << "1,5E20";
    QTest::newRow("exponent made small") << "125e-3"
                                         << "0,13";
    QTest::newRow("letters") << "dodici"
                             << "0,00";
    QTest::newRow("blanks") << "   "
                            << "0,00";
    QTest::newRow("blanks around") << " 12,5 "
                                   << "12,50";
    QTest::newRow("plus sign") << "+3"
                               << "3,00";
    QTest::newRow("sign alone") << "-"
                                << "0,00";
    QTest::newRow("period") << "12.50"
                            << "0,00";
    QTest::newRow("thousands") << "1.000,00"
                               << "0,00";
    QTest::newRow("overflow") << "1E400"
                              << "0,00";
    QTest::newRow("tiny negative is no minus zero") << "-0,001"
                                                    << "0,00";
}

void TestPrice::pastedTextBypassesTheKeyFilter() {
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    Enter(QString());
    QApplication::clipboard()->setText(pasted);
    Box("txtPrezzo")->paste(); // as the box's context menu does
    QCOMPARE(Box("txtPrezzo")->text(), pasted);
    Leave();
    QCOMPARE(Box("txtPrezzo")->text(), shown);
}

void TestPrice::keyFilterLetsOnlyDigitsAndTheCommaThrough() {
    Enter(QStringLiteral("12"));
    QLineEdit* box = Box("txtPrezzo");
    for (const char key : {'.', 'a', ' ', '-', 'E'})
        QTest::keyClick(box, key);
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Up, Qt::Key_Down, Qt::Key_F2})
        QTest::keyClick(box, key);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier); // no select-all either
    QCOMPARE(box->text(), QStringLiteral("12"));
    // Home did not move the cursor: the next digit lands at the end.
    QTest::keyClicks(box, QStringLiteral(",5"));
    QCOMPARE(box->text(), QStringLiteral("12,5"));
    // The editing keys work.
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClick(box, '0');
    QCOMPARE(box->text(), QStringLiteral("1250"));
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(box->text(), QStringLiteral("120"));
}

void TestPrice::tabStillLeavesTheBox() {
    Enter(QStringLiteral("4,5"));
    QTest::keyClick(Box("txtPrezzo"), Qt::Key_Tab);
    QTRY_VERIFY(Box("txtCima")->hasFocus());
    QCOMPARE(Box("txtPrezzo")->text(), QStringLiteral("4,50"));
    QTest::keyClick(Box("txtCima"), Qt::Key_Backtab);
    QTRY_VERIFY(Box("txtPrezzo")->hasFocus());
    // Enter goes on to the heading as well.
    QTest::keyClick(Box("txtPrezzo"), Qt::Key_Return);
    QTRY_VERIFY(Box("txtCima")->hasFocus());
}

void TestPrice::typingStopsAtFifteenCharacters() {
    Enter(QString(20, u'1'));
    QCOMPARE(Box("txtPrezzo")->text(), QString(15, u'1'));
    // With part of it selected, typing replaces the selection.
    Box("txtPrezzo")->setSelection(0, 2);
    QTest::keyClicks(Box("txtPrezzo"), QStringLiteral("99"));
    QCOMPARE(Box("txtPrezzo")->text(), QStringLiteral("99") + QString(13, u'1'));
}

QTEST_MAIN(TestPrice)
#include "tst_price.moc"
