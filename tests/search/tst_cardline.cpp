#include "search/CardLine.h"

#include <QTest>
#include <algorithm>

namespace {

TScheda Card(const QString& product, const QString& bottler, const QString& lot,
             const QString& price, const QString& note) {
    TScheda card;
    StoreText(card.Prodotto, product);
    StoreText(card.Imbottigliatore, bottler);
    StoreText(card.Lotto, lot);
    StoreText(card.Prezzo, price);
    StoreText(card.Note, note);
    return card;
}

} // namespace

class TestCardLine : public QObject {
    Q_OBJECT
private slots:
    void lineHasFixedColumns();
    void longFieldsAreCutAndTheNoteIsWhole();
    void listOrderIgnoresTheCaseOfAsciiLettersOnly_data();
    void listOrderIgnoresTheCaseOfAsciiLettersOnly();
    void repeatedSearchWalksTheMatchesRoundTheList();
    void searchCases_data();
    void searchCases();
};

void TestCardLine::lineHasFixedColumns() {
    // Written out column by column: 30 + 2 + 28 + 9 + 20 + 12 + 15 + 8 = 124 characters.
    const QString expected =
        QStringLiteral("Chianti Classico") + QString(16, u' ') + QStringLiteral("Fattoria Alta") +
        QString(15, u' ') + QStringLiteral("  Lotto: L23") + QString(17, u' ') +
        QStringLiteral("  Prezzo: \u20ac 12,50") + QString(10, u' ') + QStringLiteral("  Note: ");
    const QString line =
        CardLine(Card(QStringLiteral("  Chianti Classico "), QStringLiteral("Fattoria Alta"),
                      QStringLiteral("L23"), QStringLiteral("12,50"), QString()));
    QCOMPARE(line, expected);
    QCOMPARE(line.size(), 124);
    QCOMPARE(line.mid(60, 9), QStringLiteral("  Lotto: "));
    QCOMPARE(line.mid(89, 12), QStringLiteral("  Prezzo: \u20ac "));
    QCOMPARE(line.mid(116, 8), QStringLiteral("  Note: "));
}

void TestCardLine::longFieldsAreCutAndTheNoteIsWhole() {
    const QString note = QStringLiteral("Fiera di Verona [stand 12], ") + QString(150, u'n');
    const QString line = CardLine(Card(QString(35, u'p'), QString(40, u'b'), QString(25, u'l'),
                                       QStringLiteral("123456789012345"), note));
    QCOMPARE(line.left(30), QString(30, u'p'));
    QCOMPARE(line.mid(32, 28), QString(28, u'b'));
    QCOMPARE(line.mid(69, 20), QString(20, u'l'));
    QCOMPARE(line.mid(101, 15), QStringLiteral("123456789012345"));
    QCOMPARE(line.mid(124), note);
    // Two cards that differ only past the cut give the same line.
    QCOMPARE(CardLine(Card(QString(30, u'p') + QStringLiteral("AAAAA"), {}, {}, {}, {})),
             CardLine(Card(QString(30, u'p') + QStringLiteral("BBBBB"), {}, {}, {}, {})));
}

void TestCardLine::listOrderIgnoresTheCaseOfAsciiLettersOnly_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("a text before its continuation") << "Vino"
                                                    << "Vino Bianco";
    QTest::newRow("padded name before a longer one")
        << CardLine(Card(QStringLiteral("Vino"), {}, {}, {}, {}))
        << CardLine(Card(QStringLiteral("Vino Bianco"), {}, {}, {}, {}));
    QTest::newRow("case of A-Z ignored") << "barolo"
                                         << "BAROLO X";
    QTest::newRow("case ignored, letters decide") << "Asti"
                                                  << "barbera";
    QTest::newRow("accented capital after all ASCII letters") << "Zibibbo"
                                                              << "\u00c8tna";
    QTest::newRow("accented small after its capital") << "\u00c8"
                                                      << "\u00e8";
}

void TestCardLine::listOrderIgnoresTheCaseOfAsciiLettersOnly() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QVERIFY(CardLineLess(first, second));
    QVERIFY(!CardLineLess(second, first));
}

void TestCardLine::repeatedSearchWalksTheMatchesRoundTheList() {
    const QStringList lines = {QStringLiteral("Barolo"), QStringLiteral("Chianti"),
                               QStringLiteral("Chianti Classico"), QStringLiteral("Soave"),
                               QStringLiteral("chianti rufina")};
    const QString key = LowerAscii(QStringLiteral("CHIANTI"));
    // Four presses with the same key: first, second, third, and the first match again.
    QString last;
    int selected = 0;
    QList<int> walked;
    for (int press = 0; press < 4; ++press) {
        const std::optional<int> found = FindNext(lines, selected, key, last);
        QVERIFY(found);
        selected = *found;
        walked << selected;
        last = key;
    }
    QCOMPARE(walked, (QList<int>{1, 2, 4, 1}));
    // A line chosen by hand: the same key goes on from there.
    QCOMPARE(FindNext(lines, 3, key, key), std::optional<int>(4));
    // A single match stays selected.
    QCOMPARE(FindNext(lines, 3, QStringLiteral("soave"), QStringLiteral("soave")),
             std::optional<int>(3));
}

void TestCardLine::searchCases_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found"); // -1: nothing
    QTest::newRow("word of the line's own literals") << "lotto" << 0;
    QTest::newRow("capitals find small letters") << "CASA" << 1;
    QTest::newRow("E finds e") << "PREZZO" << 0;
    QTest::newRow("small e grave does not find the capital") << "\u00e8" << -1;
    QTest::newRow("capital E grave finds itself") << "\u00c8" << 1;
    QTest::newRow("empty key") << "" << -1;
    QTest::newRow("blanks are part of the key") << "casa  vinicola" << -1;
}

void TestCardLine::searchCases() {
    QFETCH(QString, typed);
    QFETCH(int, found);
    const QStringList lines = {
        CardLine(Card(QStringLiteral("Asti"), {}, {}, {}, {})),
        CardLine(Card(QStringLiteral("\u00c8TNA"), QStringLiteral("Casa Vinicola"), {}, {}, {})),
    };
    const std::optional<int> result = FindNext(lines, 0, LowerAscii(typed), QString());
    QCOMPARE(result.value_or(-1), found);
}

QTEST_GUILESS_MAIN(TestCardLine)
#include "tst_cardline.moc"
