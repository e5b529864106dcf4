#include "access/Crypt.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Keys of the test's own, so the digits below do not hang on the program's settings.
constexpr CryptKeys Keys{0xA5C3, 0x3F2B, 0x1D07};

QString AllByteValues() {
    QString text;
    for (char16_t code = 1; code <= 0xFF; ++code)
        text += QChar(code);
    return text; // 255 characters, U+0001-U+00FF
}

} // namespace

class TestCrypt : public QObject {
    Q_OBJECT
private slots:
    void scrambleGivesTheDigitsWorkedOutByHand_data();
    void scrambleGivesTheDigitsWorkedOutByHand();
    void longestPasswordTakes510Digits();
    void unscrambleGivesThePasswordBack_data();
    void unscrambleGivesThePasswordBack();
    void lowerCaseDigitsAndALastUnpairedDigit();
    void pairThatIsNotHexadecimalFails_data();
    void pairThatIsNotHexadecimalFails();
};

void TestCrypt::scrambleGivesTheDigitsWorkedOutByHand_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("digits");

    QTest::newRow("empty") << QString() << QString();
    // key A5C3: 0x41 XOR 0xA5 = 0xE4.
    QTest::newRow("one character") << "A"
                                   << "E4";
    // 'V' 0x56 XOR 0xA5 = 0xF3; key := (0xF3 + 0xA5C3) x 0x3F2B + 0x1D07 = 0xE799 (mod 65536),
    // moved on by the cipher byte F3, not by 'V'; 'i' 0x69 XOR 0xE7 = 0x8E ...
    QTest::newRow("word") << "Vino"
                          << "F38EDAC7";
    QTest::newRow("initial password form") << "VENDEMMIATRICE"
                                           << "F3A2ED75D27021D7F1238C2F1AAD";
    // é E9, è E8, ì EC: one byte each.
    QTest::newRow("accented") << QStringLiteral("Perché è così") << "F5007F1E8B6FD15060EEAEB0F5";
    QTest::newRow("blanks kept") << " a B "
                                 << "85A25D6D1D";
}

void TestCrypt::scrambleGivesTheDigitsWorkedOutByHand() {
    QFETCH(QString, password);
    QFETCH(QString, digits);
    QCOMPARE(Crypt::Scramble(password, Keys), digits);
    QCOMPARE(Crypt::Unscramble(digits, Keys), password);
}

void TestCrypt::longestPasswordTakes510Digits() {
    const QString digits = Crypt::Scramble(AllByteValues(), Keys);
    QCOMPARE(digits.size(), 510);
    QCOMPARE(digits.first(8), QStringLiteral("A46BE290"));
    QCOMPARE(digits.last(8), QStringLiteral("E675ACAF"));
    QCOMPARE(Crypt::Unscramble(digits, Keys), AllByteValues());
}

void TestCrypt::unscrambleGivesThePasswordBack_data() {
    QTest::addColumn<QString>("password");
    QTest::newRow("empty") << QString();
    QTest::newRow("one character") << "X";
    QTest::newRow("every byte value") << AllByteValues();
    QTest::newRow("255 times the same") << QString(255, u'x');
    QTest::newRow("leading zero digits") << QString(3, QChar(0xA5)); // first pair "00"
}

void TestCrypt::unscrambleGivesThePasswordBack() {
    // With the keys built into the program.
    QFETCH(QString, password);
    const QString digits = Crypt::Scramble(password);
    QCOMPARE(digits.size(), 2 * password.size());
    QVERIFY(!digits.contains(QRegularExpression(QStringLiteral("[^0-9A-F]"))));
    QCOMPARE(Crypt::Unscramble(digits), password);
}

void TestCrypt::lowerCaseDigitsAndALastUnpairedDigit() {
    const QString vino = QStringLiteral("Vino");
    QCOMPARE(Crypt::Unscramble(QStringLiteral("f38edac7"), Keys), vino);
    QCOMPARE(Crypt::Unscramble(QStringLiteral("F38eDaC7"), Keys), vino);
    QCOMPARE(Crypt::Unscramble(QStringLiteral("F38EDAC7A"), Keys), vino);
    // A last digit is no pair, whatever it holds.
    QCOMPARE(Crypt::Unscramble(QStringLiteral("F38EDAC7Z"), Keys), vino);
    QCOMPARE(Crypt::Unscramble(QStringLiteral("E"), Keys), QString());
}

void TestCrypt::pairThatIsNotHexadecimalFails_data() {
    QTest::addColumn<QString>("digits");
    QTest::newRow("letter past F") << "F38G";
    QTest::newRow("first pair") << "ZZF38EDA";
    QTest::newRow("sign") << "F3+8";
    QTest::newRow("blank before") << "F3 8";
    QTest::newRow("blank after") << "F38 ";
    QTest::newRow("prefix") << "0xF3";
    QTest::newRow("digits of another script") << QStringLiteral("F3\uFF18\uFF18");
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0662");
}

void TestCrypt::pairThatIsNotHexadecimalFails() {
    QFETCH(QString, digits);
    QVERIFY_THROWS_EXCEPTION(CryptError, Crypt::Unscramble(digits, Keys));
}

QTEST_GUILESS_MAIN(TestCrypt)
#include "tst_crypt.moc"
