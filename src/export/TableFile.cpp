#include "TableFile.h"

#include "archive/AnsiText.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <minizip/unzip.h>
#include <optional>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("TableFile", text);
}

// An empty row (every cell blank) says nothing and is left out.
bool Blank(const QStringList& row) {
    return std::all_of(row.begin(), row.end(),
                       [](const QString& cell) { return cell.trimmed().isEmpty(); });
}

// ---- CSV ----

QString Decoded(const QByteArray& bytes, QString* kind) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        *kind = QStringLiteral("CSV in UTF-8");
        return QString::fromUtf8(bytes.mid(3));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        *kind = QStringLiteral("CSV in UTF-8");
        return text;
    }
    // Not UTF-8: the code page of spreadsheets saved on Western-European Windows.
    *kind = QStringLiteral("CSV in windows-1252");
    return FromAnsi(bytes);
}

// The separator the header line uses most, outside quotes: ";" on Italian systems.
QChar Separator(const QString& text) {
    int semicolons = 0, commas = 0, tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u';')
            ++semicolons;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u'\t')
            ++tabs;
    }
    if (semicolons >= commas && semicolons >= tabs)
        return u';';
    return tabs >= commas ? QChar(u'\t') : QChar(u',');
}

void CsvRows(const QString& text, QChar separator, TableRead& read) {
    std::vector<QStringList>& rows = read.rows;
    int number = 0;
    QStringList row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    const auto endRow = [&] {
        row << field;
        ++number;
        if (!Blank(row)) {
            rows.push_back(row);
            read.rowNumbers.push_back(number);
        }
        row.clear();
        field.clear();
        fieldStarted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                continue; // a line break inside a field is a line feed, as cells hold it
            } else if (c != u'"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        if (c == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == separator) {
            row << field;
            field.clear();
            fieldStarted = false;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endRow();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (fieldStarted || !field.isEmpty() || !row.isEmpty())
        endRow();
}

// ---- numbers and dates of workbooks ----

// A number as an Italian user types it: decimal comma, no thousands separator, no exponent
// for the numbers wines carry.
QString ItalianNumber(const QString& stored) {
    const QByteArray bytes = stored.trimmed().toLatin1();
    double value = 0;
    const auto [end, error] =
        std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    if (error != std::errc() || end != bytes.constData() + bytes.size())
        return stored;
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return QString::fromLatin1(buffer, written.ptr - buffer).replace(u'.', u',');
}

QString ItalianDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// A date from a workbook's serial day number (the 1900 system: day 1 is 1 January 1900, and
// 60 the 29 February 1900 that never was).
QString SerialDate(const QString& stored) {
    bool ok = false;
    const double serial = stored.toDouble(&ok);
    if (!ok || serial < 1 || serial > 2958465)
        return ItalianNumber(stored);
    return ItalianDate(QDate(1899, 12, 30).addDays(qint64(std::floor(serial))));
}

// Whether a number format shows a date: the built-in ones, or a format code with day or year
// letters outside its quoted texts and [colour] parts.
bool IsDateFormat(int id, const QString& code) {
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return true;
    QString bare;
    bool quoted = false, bracket = false;
    for (const QChar c : code) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'[')
            bracket = true;
        else if (!quoted && c == u']')
            bracket = false;
        else if (!quoted && !bracket)
            bare += c.toLower();
    }
    return bare.contains(u'd') || bare.contains(u'y');
}

// ---- zip containers ----

// A zip file, read with minizip: the library libxlsxwriter writes workbooks with, so that the
// program carries one zip library, not two with the same symbols.
class Zip {
public:
    explicit Zip(const QString& path)
        : file_(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Zip() {
        if (file_)
            unzClose(file_);
    }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;

    bool isOpen() const { return file_ != nullptr; }

    QStringList names() const {
        QStringList names;
        if (!file_ || unzGoToFirstFile(file_) != UNZ_OK)
            return names;
        do {
            char name[1024];
            unz_file_info64 info;
            if (unzGetCurrentFileInfo64(file_, &info, name, sizeof name, nullptr, 0, nullptr, 0) ==
                UNZ_OK)
                names << QString::fromUtf8(name);
        } while (unzGoToNextFile(file_) == UNZ_OK);
        return names;
    }

    std::optional<QByteArray> entry(const QString& name) {
        if (!file_ || unzLocateFile(file_, name.toUtf8().constData(), 1) != UNZ_OK ||
            unzOpenCurrentFile(file_) != UNZ_OK)
            return std::nullopt;
        QByteArray bytes;
        char buffer[65536];
        int read = 0;
        while ((read = unzReadCurrentFile(file_, buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, read);
            // A sheet of a winery's wines is small; a bomb of a file is not read to the end.
            if (bytes.size() > 512 * 1024 * 1024)
                read = -1;
            if (read < 0)
                break;
        }
        // The entry's checksum is verified on closing.
        const int closed = unzCloseCurrentFile(file_);
        if (read < 0 || closed != UNZ_OK)
            return std::nullopt;
        return bytes;
    }

private:
    unzFile file_;
};

QString XmlError(const QString& entry, const QXmlStreamReader& xml) {
    return Tr("%1 non si legge alla riga %2: %3")
        .arg(entry)
        .arg(xml.lineNumber())
        .arg(xml.errorString());
}

// Column letters of a cell reference ("AB12") as a 0-based index.
int ColumnOf(QStringView reference) {
    int column = 0;
    for (const QChar c : reference) {
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c.unicode() - u'A' + 1);
    }
    return column - 1;
}

// Puts `text` at `column` of `row`, growing it with empty cells.
void SetCell(QStringList& row, int column, const QString& text) {
    if (column < 0 || column > 16383)
        return;
    while (row.size() <= column)
        row << QString();
    row[column] = text;
}

// The text of an element and everything in it, up to its end (a shared string's runs; not its
// phonetic readings).
QString ElementText(QXmlStreamReader& xml) {
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh") {
                xml.skipCurrentElement();
                continue;
            }
            ++depth;
        } else if (xml.isEndElement()) {
            --depth;
        } else if (xml.isCharacters()) {
            text += xml.text();
        }
    }
    return text;
}

// ---- xlsx ----

TableRead ReadXlsx(Zip& zip, int sheet) {
    TableRead read;
    read.kind = QStringLiteral("xlsx");
    const auto fail = [&read](const QString& why) {
        read.error = why;
        read.rows.clear();
        return read;
    };
    const std::optional<QByteArray> workbook = zip.entry(QStringLiteral("xl/workbook.xml"));
    const std::optional<QByteArray> relations =
        zip.entry(QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!workbook || !relations)
        return fail(Tr("la cartella di lavoro non ha l'elenco dei suoi fogli"));

    QHash<QString, QString> targets;
    {
        QXmlStreamReader xml(*relations);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"Relationship")
                targets.insert(xml.attributes().value(QLatin1String("Id")).toString(),
                               xml.attributes().value(QLatin1String("Target")).toString());
        }
        if (xml.hasError())
            return fail(XmlError(QStringLiteral("xl/_rels/workbook.xml.rels"), xml));
    }
    QStringList paths;
    {
        QXmlStreamReader xml(*workbook);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"sheet") {
                read.sheets << xml.attributes().value(QLatin1String("name")).toString();
                QString target;
                for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                    if (attribute.name() == u"id")
                        target = targets.value(attribute.value().toString());
                }
                paths << (target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target);
            }
        }
        if (xml.hasError())
            return fail(XmlError(QStringLiteral("xl/workbook.xml"), xml));
    }
    if (sheet < 0 || sheet >= paths.size())
        return fail(Tr("la cartella di lavoro non ha il foglio %1").arg(sheet + 1));
    read.sheet = sheet;

    QStringList shared;
    if (const std::optional<QByteArray> strings =
            zip.entry(QStringLiteral("xl/sharedStrings.xml"))) {
        QXmlStreamReader xml(*strings);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"si")
                shared << ElementText(xml);
        }
        if (xml.hasError())
            return fail(XmlError(QStringLiteral("xl/sharedStrings.xml"), xml));
    }
    // Which cell styles show dates.
    std::vector<bool> dateStyles;
    if (const std::optional<QByteArray> styles = zip.entry(QStringLiteral("xl/styles.xml"))) {
        QXmlStreamReader xml(*styles);
        QHash<int, QString> codes;
        bool inCellStyles = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"numFmt")
                codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                             xml.attributes().value(QLatin1String("formatCode")).toString());
            else if (xml.isStartElement() && xml.name() == u"cellXfs")
                inCellStyles = true;
            else if (xml.isEndElement() && xml.name() == u"cellXfs")
                inCellStyles = false;
            else if (inCellStyles && xml.isStartElement() && xml.name() == u"xf") {
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                dateStyles.push_back(IsDateFormat(id, codes.value(id)));
            }
        }
        if (xml.hasError())
            return fail(XmlError(QStringLiteral("xl/styles.xml"), xml));
    }

    const std::optional<QByteArray> worksheet = zip.entry(paths[sheet]);
    if (!worksheet)
        return fail(Tr("il foglio \"%1\" manca nella cartella di lavoro").arg(read.sheets[sheet]));
    QXmlStreamReader xml(*worksheet);
    std::map<int, QStringList> rows; // by row number, 1-based
    int rowNumber = 0;
    int nextColumn = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            const int given = xml.attributes().value(QLatin1String("r")).toInt();
            rowNumber = given > 0 ? given : rowNumber + 1;
            nextColumn = 0;
            continue;
        }
        if (xml.name() != u"c")
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringView reference = attributes.value(QLatin1String("r"));
        const int column = reference.isEmpty() ? nextColumn : ColumnOf(reference);
        nextColumn = column + 1;
        const QString type = attributes.value(QLatin1String("t")).toString();
        const int style = attributes.value(QLatin1String("s")).toInt();
        QString value;
        QString inline_;
        bool hasInline = false;
        int depth = 1;
        while (depth > 0 && !xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == u"v") {
                    value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                } else if (xml.name() == u"is") {
                    inline_ = ElementText(xml);
                    hasInline = true;
                } else {
                    ++depth;
                }
            } else if (xml.isEndElement()) {
                --depth;
            }
        }
        QString text;
        if (type == u"s") {
            bool ok = false;
            const int index = value.toInt(&ok);
            text = ok && index >= 0 && index < shared.size() ? shared[index] : QString();
        } else if (type == u"inlineStr" || hasInline) {
            text = inline_;
        } else if (type == u"str" || type == u"e") {
            text = value;
        } else if (type == u"b") {
            text = value == u"1" ? QStringLiteral("VERO") : QStringLiteral("FALSO");
        } else if (!value.isEmpty()) {
            const bool date = style >= 0 && std::size_t(style) < dateStyles.size() &&
                              dateStyles[std::size_t(style)];
            text = date ? SerialDate(value) : ItalianNumber(value);
        }
        if (rowNumber > 0 && rowNumber <= 1048576)
            SetCell(rows[rowNumber], column, text);
    }
    if (xml.hasError())
        return fail(XmlError(paths[sheet], xml));
    for (auto& [number, row] : rows) {
        if (!Blank(row)) {
            read.rows.push_back(row);
            read.rowNumbers.push_back(number);
        }
    }
    return read;
}

// ---- ods ----

// The text of a cell's paragraphs: spaces (text:s), tabs and line breaks as they show, one
// paragraph a line.
QString OdsCellText(QXmlStreamReader& xml) {
    QStringList paragraphs;
    QString current;
    int depth = 1;
    int paragraphDepth = 0;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const QStringView name = xml.name();
            if (name == u"p" || name == u"h") {
                paragraphDepth = depth;
                current.clear();
            } else if (name == u"s") {
                const int count = xml.attributes().value(QLatin1String("text:c")).toInt();
                current += QString(std::max(count, 1), u' ');
            } else if (name == u"tab") {
                current += u'\t';
            } else if (name == u"line-break") {
                current += u'\n';
            } else if (name == u"annotation") {
                xml.skipCurrentElement();
                --depth;
            }
        } else if (xml.isEndElement()) {
            if (depth == paragraphDepth) {
                paragraphs << current;
                paragraphDepth = 0;
            }
            --depth;
        } else if (xml.isCharacters() && paragraphDepth > 0) {
            current += xml.text();
        }
    }
    return paragraphs.join(u'\n');
}

TableRead ReadOds(Zip& zip, int sheet) {
    TableRead read;
    read.kind = QStringLiteral("ods");
    const std::optional<QByteArray> content = zip.entry(QStringLiteral("content.xml"));
    if (!content) {
        read.error = Tr("il foglio di calcolo non ha il suo contenuto (content.xml)");
        return read;
    }
    QXmlStreamReader xml(*content);
    int table = -1;
    int rowNumber = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"table" && xml.namespaceUri().endsWith(u":table:1.0")) {
            read.sheets << xml.attributes().value(QLatin1String("table:name")).toString();
            ++table;
            continue;
        }
        if (table != sheet || xml.name() != u"table-row")
            continue;
        const int rowRepeat = std::max(
            1, xml.attributes().value(QLatin1String("table:number-rows-repeated")).toInt());
        QStringList row;
        int depth = 1;
        while (depth > 0 && !xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement()) {
                --depth;
                continue;
            }
            if (!xml.isStartElement())
                continue;
            if (xml.name() != u"table-cell" && xml.name() != u"covered-table-cell") {
                ++depth;
                continue;
            }
            const QXmlStreamAttributes attributes = xml.attributes();
            const int repeat = std::max(
                1, attributes.value(QLatin1String("table:number-columns-repeated")).toInt());
            const QString type = attributes.value(QLatin1String("office:value-type")).toString();
            QString text = OdsCellText(xml);
            if (type == u"float" || type == u"percentage" || type == u"currency")
                text = ItalianNumber(attributes.value(QLatin1String("office:value")).toString());
            else if (type == u"date")
                text = ItalianDate(QDate::fromString(
                    attributes.value(QLatin1String("office:date-value")).left(10).toString(),
                    Qt::ISODate));
            else if (type == u"boolean")
                text = attributes.value(QLatin1String("office:boolean-value")) == u"true"
                           ? QStringLiteral("VERO")
                           : QStringLiteral("FALSO");
            // A run of empty cells (the rest of the row, often) is not spelt out.
            if (text.isEmpty()) {
                for (int i = 0; i < repeat && row.size() < 16384; ++i)
                    row << QString();
            } else {
                for (int i = 0; i < std::min(repeat, 16384); ++i)
                    row << text;
            }
        }
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        // Empty rows say nothing, however often repeated (the sheet's end, often).
        if (row.isEmpty()) {
            rowNumber += std::min(rowRepeat, 1048576);
            continue;
        }
        for (int i = 0; i < std::min(rowRepeat, 1048576); ++i) {
            read.rows.push_back(row);
            read.rowNumbers.push_back(++rowNumber);
        }
    }
    if (xml.hasError()) {
        read.error = XmlError(QStringLiteral("content.xml"), xml);
        read.rows.clear();
        read.rowNumbers.clear();
        return read;
    }
    if (sheet < 0 || sheet > table) {
        read.error = Tr("il foglio di calcolo non ha il foglio %1").arg(sheet + 1);
        read.rows.clear();
        return read;
    }
    read.sheet = sheet;
    return read;
}

} // namespace

TableRead ReadCsv(const QByteArray& bytes) {
    TableRead read;
    const QString text = Decoded(bytes, &read.kind);
    read.sheets << QString();
    CsvRows(text, Separator(text), read);
    return read;
}

TableRead ReadTable(const QString& path, int sheet) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        TableRead read;
        read.error = file.errorString();
        return read;
    }
    const QByteArray start = file.peek(4);
    if (!start.startsWith("PK\x03\x04")) {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            TableRead read;
            read.error = file.errorString();
            return read;
        }
        return ReadCsv(bytes);
    }
    file.close();
    Zip zip(path);
    if (!zip.isOpen()) {
        TableRead read;
        read.error = Tr("il file compresso non si apre");
        return read;
    }
    const QStringList names = zip.names();
    if (names.contains(QStringLiteral("xl/workbook.xml")))
        return ReadXlsx(zip, sheet);
    if (names.contains(QStringLiteral("content.xml")))
        return ReadOds(zip, sheet);
    TableRead read;
    read.error = Tr("il file compresso non è un foglio di calcolo (.xlsx o .ods)");
    return read;
}
