#include "PrintRegister.h"

#include "WholeWrite.h"

#include <QCoreApplication>
#include <algorithm>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#include <windows.h>
#endif

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("PrintRegister", text);
}

const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");
const QString DateFormat = QStringLiteral("dd/MM/yyyy");
const QString TimeFormat = QStringLiteral("HH:mm:ss");
const QString Yes = QStringLiteral("sì");
const QString No = QStringLiteral("no");

QString Field(const QString& text) {
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString Number(int number) {
    return number > 0 ? QString::number(number) : QString();
}

// The fields of each line; quoted fields may hold separators, quotes and line breaks.
std::vector<QStringList> Rows(const QString& text) {
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u';') {
            row << field;
            field.clear();
            any = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            if (any || !field.isEmpty()) {
                row << field;
                rows.push_back(row);
            }
            row.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.isEmpty()) {
        row << field;
        rows.push_back(row);
    }
    return rows;
}

bool Whole(const QString& text, int& number) {
    if (text.isEmpty()) {
        number = 0;
        return true;
    }
    bool ok = false;
    number = text.toInt(&ok);
    return ok && number >= 0;
}

std::optional<PrintRecord> RecordOf(const QStringList& fields) {
    if (fields.size() < PrintRegisterColumns().size())
        return std::nullopt;
    PrintRecord record;
    const QDate date = QDate::fromString(fields[0], DateFormat);
    const QTime time = QTime::fromString(fields[1], TimeFormat);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    record.when = QDateTime(date, time);
    record.archive = fields[2];
    record.product = fields[4];
    record.lot = fields[5];
    record.side = fields[6];
    record.sheet = fields[10];
    record.output = fields[11];
    if (fields[12] != Yes && fields[12] != No)
        return std::nullopt;
    record.findings = fields[12] == Yes;
    if (!Whole(fields[3], record.position) || !Whole(fields[7], record.copies) ||
        !Whole(fields[8], record.firstNumber) || !Whole(fields[9], record.lastNumber) ||
        !Whole(fields[13], record.bottles))
        return std::nullopt;
    return record;
}

bool SameCard(const PrintRecord& record, const QString& archive, int position, const QString& lot) {
    return record.position == position && record.lot == lot &&
           record.archive.compare(archive, Qt::CaseInsensitive) == 0;
}

QString SystemError() {
#if defined(Q_OS_UNIX)
    return QString::fromLocal8Bit(std::strerror(errno));
#else
    return Tr("impossibile bloccare il file");
#endif
}

// Blocks until this process holds the only lock on the register; it goes with the file's
// closing, so a program that stops never leaves it behind.
bool LockExclusively(QFile& file, QString* error) {
#if defined(Q_OS_UNIX)
    while (flock(file.handle(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            *error = SystemError();
            return false;
        }
    }
#elif defined(Q_OS_WIN)
    auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    OVERLAPPED whole{};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
        *error = SystemError();
        return false;
    }
#endif
    return true;
}

bool Synced(QFile& file) {
#if defined(Q_OS_UNIX)
    return ::fsync(file.handle()) == 0;
#else
    return true;
#endif
}

} // namespace

QStringList PrintRegisterColumns() {
    return {Tr("Data"),         Tr("Ora"),
            Tr("Archivio"),     Tr("Scheda"),
            Tr("Prodotto"),     Tr("Lotto"),
            Tr("Lato"),         Tr("Copie"),
            Tr("Dal numero"),   Tr("Al numero"),
            Tr("Foglio"),       Tr("Stampante o file"),
            Tr("Segnalazioni"), Tr("Bottiglie del lotto")};
}

QString PrintRegisterPath(const QDir& programFolder) {
    return programFolder.filePath(QLatin1String(PrintRegisterFileName));
}

QByteArray PrintRecordLine(const PrintRecord& record) {
    const QStringList fields = {
        record.when.date().toString(DateFormat),
        record.when.time().toString(TimeFormat),
        Field(record.archive),
        Number(record.position),
        Field(record.product),
        Field(record.lot),
        Field(record.side),
        QString::number(record.copies),
        Number(record.firstNumber),
        Number(record.lastNumber),
        Field(record.sheet),
        Field(record.output),
        record.findings ? Yes : No,
        Number(record.bottles),
    };
    return fields.join(u';').toUtf8() + "\r\n";
}

QByteArray PrintRegisterHead() {
    return ByteOrderMark + PrintRegisterColumns().join(u';').toUtf8() + "\r\n";
}

PrintRegisterRead ParsePrintRegister(const QByteArray& text) {
    PrintRegisterRead read;
    const QByteArray body = text.startsWith(ByteOrderMark) ? text.mid(3) : text;
    const std::vector<QStringList> rows = Rows(QString::fromUtf8(body));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i == 0 && rows[i] == PrintRegisterColumns())
            continue;
        if (const std::optional<PrintRecord> record = RecordOf(rows[i]))
            read.records.push_back(*record);
        else
            ++read.unreadable;
    }
    return read;
}

PrintRegisterRead ReadPrintRegister(const QDir& programFolder) {
    QFile file(PrintRegisterPath(programFolder));
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        PrintRegisterRead read;
        read.error = file.errorString();
        return read;
    }
    return ParsePrintRegister(file.readAll());
}

int LastBottleNumber(const std::vector<PrintRecord>& records, const QString& archive, int position,
                     const QString& lot) {
    int last = 0;
    for (const PrintRecord& record : records) {
        if (SameCard(record, archive, position, lot))
            last = std::max(last, record.lastNumber);
    }
    return last;
}

int LastBottleCount(const std::vector<PrintRecord>& records, const QString& archive, int position,
                    const QString& lot) {
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (SameCard(*it, archive, position, lot) && it->bottles > 0)
            return it->bottles;
    }
    return 0;
}

PrintRegisterSession::PrintRegisterSession(const QDir& programFolder)
    : file_(PrintRegisterPath(programFolder)) {
    // Unbuffered: a line the disk refuses is refused at once, and cutting it off is no write
    // of what Qt still held for the file.
    if (!file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        error_ = file_.errorString();
        return;
    }
    if (!LockExclusively(file_, &error_)) {
        file_.close();
        return;
    }
    open_ = true;
    read_ = ParsePrintRegister(file_.readAll());
}

PrintRegisterSession::~PrintRegisterSession() = default;

bool PrintRegisterSession::Append(const std::vector<PrintRecord>& records, QString* error) {
    if (!open_) {
        *error = error_;
        return false;
    }
    open_ = false;
    const qint64 before = file_.size();
    QByteArray lines;
    if (before == 0)
        lines = PrintRegisterHead();
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime second(now.date(),
                           QTime(now.time().hour(), now.time().minute(), now.time().second()));
    for (PrintRecord record : records) {
        if (!record.when.isValid())
            record.when = second;
        lines += PrintRecordLine(record);
    }
    bool written = file_.seek(before) && WriteWhole(file_, lines);
    QString why = written ? QString() : file_.errorString();
    if (written && !Synced(file_)) {
        written = false;
        why = SystemError();
    }
    if (!written) {
        *error = why;
        // Whatever part of the lines reached the file goes again.
        file_.resize(before);
        file_.close();
        return false;
    }
    file_.close();
    if (file_.error() != QFileDevice::NoError) {
        *error = file_.errorString();
        return false;
    }
    return true;
}
