#include "archive/Scheda.h"

#include <QTest>
#include <cstring>

namespace {

QByteArray Bytes(const TScheda& card) {
    return QByteArray(reinterpret_cast<const char*>(&card), TScheda::Size);
}

// Puts a field into a hand-made record image: length byte at the offset, text after it.
void Put(QByteArray& record, int offset, const QByteArray& text) {
    record[offset] = static_cast<char>(text.size());
    record.replace(offset + 1, text.size(), text);
}

} // namespace

class TestScheda : public QObject {
    Q_OBJECT
private slots:
    void storeText_data();
    void storeText();
    void loadText_data();
    void loadText();
    void recordLayoutMatchesHandWrittenImage();
    void storingOverAnOldTextLeavesNoTrace();
    void damagedLengthByteReadsAtMostTheCapacity();
};

void TestScheda::storeText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QByteArray>("stored");

    QTest::newRow("blanks trimmed") << QStringLiteral("  Barolo  ") << 50 << QByteArray("Barolo");
    QTest::newRow("controls trimmed") << QStringLiteral("\t\r\n\x01"
                                                        "Asti\x1f ")
                                      << 50 << QByteArray("Asti");
    QTest::newRow("inner blanks kept")
        << QStringLiteral("Rosso  di\tMontalcino") << 50 << QByteArray("Rosso  di\tMontalcino");
    QTest::newRow("empty") << QString() << 50 << QByteArray();
    QTest::newRow("only blanks") << QStringLiteral("   \t ") << 50 << QByteArray();
    QTest::newRow("e grave one byte")
        << QStringLiteral("Caff\u00e8") << 50 << QByteArray("Caff\xe8");
    QTest::newRow("euro one byte") << QStringLiteral("12 \u20ac") << 15 << QByteArray("12 \x80");
    QTest::newRow("outside code page")
        << QStringLiteral("Vino \u4e2d") << 50 << QByteArray("Vino ?");
    QTest::newRow("surrogate pair is one ?")
        << QStringLiteral("a\U0001F377b") << 50 << QByteArray("a?b");
    QTest::newRow("real control byte kept")
        << QStringLiteral("a\x1a\u4e2d") << 50 << QByteArray("a\x1a?");
    QTest::newRow("price cut to 15")
        << QStringLiteral("12345678901234567890") << 15 << QByteArray("123456789012345");
    QTest::newRow("description cut to 250") << QString(300, u'd') << 250 << QByteArray(250, 'd');
    QTest::newRow("cut after trimming")
        << (QStringLiteral("   ") + QString(60, u'x')) << 50 << QByteArray(50, 'x');
    QTest::newRow("cut inside blanks")
        << (QString(49, u'x') + QStringLiteral("   y")) << 50 << (QByteArray(49, 'x') + ' ');
    QTest::newRow("255 unit cut before encoding")
        << (QString(254, u'a') + QStringLiteral("\u00e8z")) << 300
        << (QByteArray(254, 'a') + "\xe8");
}

void TestScheda::storeText() {
    QFETCH(QString, text);
    QFETCH(int, capacity);
    QFETCH(QByteArray, stored);
    QCOMPARE(StoreText(text, capacity), stored);
}

void TestScheda::loadText_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << QByteArray("Barolo") << QStringLiteral("Barolo");
    QTest::newRow("trailing blanks of a cut") << QByteArray("Asti   ") << QStringLiteral("Asti");
    QTest::newRow("e grave") << QByteArray("Caff\xe8") << QStringLiteral("Caff\u00e8");
    QTest::newRow("euro") << QByteArray("\x80 5") << QStringLiteral("\u20ac 5");
    QTest::newRow("accents") << QByteArray("\xe0\xe8\xe9\xec\xf2\xf9")
                             << QStringLiteral("\u00e0\u00e8\u00e9\u00ec\u00f2\u00f9");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestScheda::loadText() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, text);
    QCOMPARE(LoadText(stored.constData(), static_cast<int>(stored.size())), text);
    // And what is stored reads back unchanged.
    QCOMPARE(
        LoadText(StoreText(text, 250).constData(), static_cast<int>(StoreText(text, 250).size())),
        text);
}

void TestScheda::recordLayoutMatchesHandWrittenImage() {
    TScheda card;
    const QStringList texts = {
        QStringLiteral("Barolo"), QStringLiteral("Cantina"), QStringLiteral("L12"),
        QStringLiteral("12,50"),  QStringLiteral("Cima"),    QStringLiteral("Nome"),
        QStringLiteral("Sotto"),  QStringLiteral("R1"),      QStringLiteral("R2"),
        QStringLiteral("R3"),     QStringLiteral("R4"),      QStringLiteral("Rosso"),
        QStringLiteral("Calce"),  QStringLiteral("Note"),    QStringLiteral("a.pdf"),
        QStringLiteral("b.pdf"),  QStringLiteral("c.pdf"),   QStringLiteral("Doc A"),
        QStringLiteral("Doc B"),  QStringLiteral("Doc C"),
    };
    for (std::size_t i = 0; i < SchedaFields.size(); ++i)
        StoreText(card, i, texts[static_cast<int>(i)]);

    QByteArray expected(2735, '\0');
    Put(expected, 0, "Barolo");
    Put(expected, 51, "Cantina");
    Put(expected, 102, "L12");
    Put(expected, 153, "12,50");
    Put(expected, 169, "Cima");
    Put(expected, 270, "Nome");
    Put(expected, 321, "Sotto");
    Put(expected, 372, "R1");
    Put(expected, 473, "R2");
    Put(expected, 574, "R3");
    Put(expected, 675, "R4");
    Put(expected, 776, "Rosso");
    Put(expected, 877, "Calce");
    Put(expected, 978, "Note");
    Put(expected, 1229, "a.pdf");
    Put(expected, 1480, "b.pdf");
    Put(expected, 1731, "c.pdf");
    Put(expected, 1982, "Doc A");
    Put(expected, 2233, "Doc B");
    Put(expected, 2484, "Doc C");
    QCOMPARE(Bytes(card), expected);

    for (std::size_t i = 0; i < SchedaFields.size(); ++i)
        QCOMPARE(LoadText(card, i), texts[static_cast<int>(i)]);
    QCOMPARE(LoadText(card.Desc03), QStringLiteral("Doc C"));
}

void TestScheda::storingOverAnOldTextLeavesNoTrace() {
    TScheda card;
    StoreText(card.Prodotto, QStringLiteral("Vermentino di Gallura"));
    StoreText(card.Prodotto, QStringLiteral("Asti"));
    QByteArray expected(2735, '\0');
    Put(expected, 0, "Asti");
    QCOMPARE(Bytes(card), expected);
}

void TestScheda::damagedLengthByteReadsAtMostTheCapacity() {
    QByteArray image(2735, '\0');
    image[0] = static_cast<char>(200); // Prodotto claims 200 bytes of its 50
    image.replace(1, 50, QByteArray(50, 'p'));
    Put(image, 51, "NEXT");
    TScheda card;
    std::memcpy(&card, image.constData(), TScheda::Size);

    QCOMPARE(LoadText(card.Prodotto), QString(50, u'p'));
    QCOMPARE(LoadText(card, 0), QString(50, u'p'));
    QCOMPARE(LoadText(card, 1), QStringLiteral("NEXT"));
}

QTEST_GUILESS_MAIN(TestScheda)
#include "tst_scheda.moc"
