#include "archive/Archive.h"
#include "archive/FileError.h"
#include "search/CardLine.h"
#include "search/CardLineModel.h"

#include <QBuffer>
#include <QTest>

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

TScheda Product(const QString& product) {
    return Card(product, {}, {}, {}, {});
}

// The list of an archive holding `cards`, one after the other, and `tail` after them.
void List(CardLineModel& model, const QList<TScheda>& cards, const QByteArray& tail = {}) {
    QByteArray bytes;
    for (const TScheda& card : cards)
        bytes.append(reinterpret_cast<const char*>(&card), TScheda::Size);
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes + tail);
    QVERIFY(buffer->open(QIODevice::ReadOnly));
    Archive archive(std::move(buffer), QStringLiteral("cards"));
    model.Fill(archive);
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
    void linesKeepTheirCardsPositions();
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
    // Two products, the first listed above the second whichever comes first in the archive.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("a text before its continuation") << "Vino"
                                                    << "Vino Bianco";
    QTest::newRow("case of A-Z ignored") << "barolo"
                                         << "BAROLO X";
    QTest::newRow("case ignored, letters decide") << "Asti"
                                                  << "barbera";
    QTest::newRow("accented capital after all ASCII letters") << "Zibibbo"
                                                              << "\u00c8tna";
    QTest::newRow("accented small after its capital") << "\u00c8"
                                                      << "\u00e8";
    // The letters compare as capitals, so the six characters between Z and a come after them.
    QTest::newRow("[ after the letters") << "zibibbo"
                                         << "[Riserva]";
    QTest::newRow("backslash after the letters") << "Zibibbo"
                                                 << "\\Vino";
    QTest::newRow("] after the letters") << "Vinoz"
                                         << "Vino]";
    QTest::newRow("^ after the letters") << "VinoA"
                                         << "Vino^";
    QTest::newRow("_ after the letters") << "Zibibbo"
                                         << "_Test";
    QTest::newRow("backquote after the letters") << "vinoz"
                                                 << "vino`";
    QTest::newRow("the euro sign after every Latin-1 letter") << "\u00ffvino"
                                                              << "\u20acvino";
}

void TestCardLine::listOrderIgnoresTheCaseOfAsciiLettersOnly() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    const QStringList expected = {CardLine(Product(first)), CardLine(Product(second))};
    for (const QList<TScheda>& cards : {QList<TScheda>{Product(first), Product(second)},
                                        QList<TScheda>{Product(second), Product(first)}}) {
        CardLineModel model;
        List(model, cards);
        QCOMPARE(model.Lines(), expected);
    }
}

void TestCardLine::repeatedSearchWalksTheMatchesRoundTheList() {
    CardLineModel model;
    List(model, {Product(QStringLiteral("Soave")), Product(QStringLiteral("Chianti")),
                 Product(QStringLiteral("Barolo")), Product(QStringLiteral("chianti rufina")),
                 Product(QStringLiteral("Chianti Classico"))});
    // Listed as Barolo, Chianti, Chianti Classico, chianti rufina, Soave.
    QCOMPARE(model.Line(3).left(14), QStringLiteral("chianti rufina"));
    const QString key = LowerAscii(QStringLiteral("CHIANTI"));
    // Four presses with the same key: first, second, third, and the first match again.
    QString last;
    int selected = 0;
    QList<int> walked;
    for (int press = 0; press < 4; ++press) {
        const std::optional<int> found = model.FindNext(selected, key, last);
        QVERIFY(found);
        selected = *found;
        walked << selected;
        last = key;
    }
    QCOMPARE(walked, (QList<int>{1, 2, 3, 1}));
    // A line chosen by hand: the same key goes on from there, round past the end.
    QCOMPARE(model.FindNext(2, key, key), std::optional<int>(3));
    QCOMPARE(model.FindNext(4, key, key), std::optional<int>(1));
    // A single match stays selected.
    QCOMPARE(model.FindNext(4, QStringLiteral("soave"), QStringLiteral("soave")),
             std::optional<int>(4));
}

void TestCardLine::searchCases_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found"); // -1: nothing
    QTest::newRow("word of the line's own literals") << "lotto" << 0;
    QTest::newRow("capitals find small letters") << "CASA" << 1;
    QTest::newRow("E finds e") << "PREZZO" << 0;
    QTest::newRow("small e grave does not find the capital") << "\u00e8" << -1;
    QTest::newRow("capital E grave finds itself") << "\u00c8" << 1;
    QTest::newRow("the euro sign of the line") << "\u20ac 4" << 1;
    QTest::newRow("a character no archive holds is no question mark") << "\u0142" << -1;
    QTest::newRow("empty key") << "" << -1;
    QTest::newRow("blanks are part of the key") << "casa  vinicola" << -1;
    QTest::newRow("no piece runs on into the next line") << "CHI?\u00c8TNA" << -1;
}

void TestCardLine::searchCases() {
    QFETCH(QString, typed);
    QFETCH(int, found);
    CardLineModel model;
    List(model, {Card(QStringLiteral("\u00c8TNA"), QStringLiteral("Casa Vinicola"), {},
                      QStringLiteral("4,00"), {}),
                 Card(QStringLiteral("Asti"), {}, {}, {}, QStringLiteral("Chi?"))});
    QCOMPARE(model.Line(0).left(4), QStringLiteral("Asti"));
    const std::optional<int> result = model.FindNext(0, LowerAscii(typed), QString());
    QCOMPARE(result.value_or(-1), found);
}

void TestCardLine::linesKeepTheirCardsPositions() {
    // Cards 1 and 3 give the same line; card 2 has no product and is not listed; a damaged piece
    // after card 4 ends the reading, and the cards before it stay listed.
    CardLineModel model;
    const TScheda twin =
        Card(QString(30, u'p') + QStringLiteral("A"), QStringLiteral("Cantina"), {}, {}, {});
    const TScheda other =
        Card(QString(30, u'p') + QStringLiteral("B"), QStringLiteral("Cantina"), {}, {}, {});
    QVERIFY_THROWS_EXCEPTION(
        FileError,
        List(model, {twin, Product(QStringLiteral("  ")), other, Product(QStringLiteral("Asti"))},
             QByteArray(10, 'x')));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.Line(0).left(4), QStringLiteral("Asti"));
    QCOMPARE(model.Line(1), model.Line(2));
    QCOMPARE(model.Position(0), 4);
    QCOMPARE(QList<int>({model.Position(1), model.Position(2)}), QList<int>({1, 3}));
}

QTEST_GUILESS_MAIN(TestCardLine)
#include "tst_cardline.moc"
