#include "CardLineModel.h"

#include "CardLine.h"
#include "archive/AnsiText.h"
#include "archive/Archive.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// The UTF-16 unit of every byte of the code page, and the unit each one sorts by: a-z as A-Z.
struct CodePage {
    std::array<char16_t, 256> unit{};
    std::array<char16_t, 256> sortUnit{};

    CodePage() {
        QByteArray bytes(256, Qt::Uninitialized);
        std::iota(bytes.begin(), bytes.end(), char(0));
        const QString text = FromAnsi(bytes);
        Q_ASSERT(text.size() == 256); // a single-byte code page: one unit for each byte
        for (int b = 0; b < 256; ++b) {
            unit[b] = text[b].unicode();
            sortUnit[b] = (unit[b] >= u'a' && unit[b] <= u'z') ? unit[b] - (u'a' - u'A') : unit[b];
        }
    }
};

const CodePage& Units() {
    static const CodePage units;
    return units;
}

bool ListLess(QByteArrayView a, QByteArrayView b) {
    const std::array<char16_t, 256>& sortUnit = Units().sortUnit;
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [&sortUnit](char x, char y) {
            return sortUnit[static_cast<unsigned char>(x)] < sortUnit[static_cast<unsigned char>(y)];
        });
}

// The key in the code page's bytes; nothing when it holds a character the code page lacks,
// which then is in no line (it must not turn into a "?" that some line holds).
std::optional<QByteArray> KeyBytes(QStringView key) {
    const std::array<char16_t, 256>& unit = Units().unit;
    QByteArray bytes;
    bytes.reserve(key.size());
    for (const QChar c : key) {
        const auto found = std::find(unit.begin(), unit.end(), c.unicode());
        if (found == unit.end())
            return std::nullopt;
        bytes += char(found - unit.begin());
    }
    return bytes;
}

} // namespace

CardLineModel::CardLineModel(QObject* parent)
    : QAbstractListModel(parent)
    , starts_{0} {
}

void CardLineModel::Fill(Archive& archive) {
    // The lines are gathered in file order, then sorted once and laid out in list order.
    QByteArray lines;
    std::vector<qsizetype> starts{0};
    std::vector<int> positions;
    const auto gather = [&](int position, const TScheda& card) {
        if (TrimmedBytes(card.Prodotto).isEmpty())
            return;
        AppendCardLine(lines, card);
        starts.push_back(lines.size());
        positions.push_back(position);
    };
    beginResetModel();
    try {
        archive.ReadAllCards(gather);
    } catch (...) {
        Arrange(lines, starts, positions);
        endResetModel();
        throw;
    }
    Arrange(lines, starts, positions);
    endResetModel();
}

void CardLineModel::Clear() {
    beginResetModel();
    Arrange({}, {0}, {});
    endResetModel();
}

void CardLineModel::Arrange(const QByteArray& lines, const std::vector<qsizetype>& starts,
                            const std::vector<int>& positions) {
    const auto line = [&](int i) {
        return QByteArrayView(lines.constData() + starts[i], starts[i + 1] - starts[i]);
    };
    std::vector<int> order(positions.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&line](int a, int b) { return ListLess(line(a), line(b)); });

    text_.clear();
    text_.reserve(lines.size());
    starts_.assign(1, 0);
    starts_.reserve(order.size() + 1);
    positions_.clear();
    positions_.reserve(order.size());
    longestRow_ = -1;
    qsizetype longest = -1;
    for (const int i : order) {
        const QByteArrayView bytes = line(i);
        if (bytes.size() > longest) {
            longest = bytes.size();
            longestRow_ = static_cast<int>(positions_.size());
        }
        text_.append(bytes);
        starts_.push_back(text_.size());
        positions_.push_back(positions[i]);
    }
    lowered_ = text_.toLower(); // ASCII letters only
    byteCounts_.fill(0);
    for (const char c : std::as_const(lowered_))
        ++byteCounts_[static_cast<unsigned char>(c)];
}

int CardLineModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(positions_.size());
}

QVariant CardLineModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    return Line(index.row());
}

QByteArrayView CardLineModel::LineBytes(int row) const {
    return QByteArrayView(text_.constData() + starts_[row], starts_[row + 1] - starts_[row]);
}

QString CardLineModel::Line(int row) const {
    return FromAnsi(LineBytes(row));
}

QStringList CardLineModel::Lines() const {
    QStringList lines;
    lines.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        lines << Line(row);
    return lines;
}

int CardLineModel::Position(int row) const {
    return positions_.at(static_cast<std::size_t>(row));
}

std::optional<int> CardLineModel::FindNext(int selected, const QString& key,
                                           const QString& lastKey) const {
    const int count = rowCount();
    const std::optional<QByteArray> bytes = KeyBytes(key);
    if (count == 0 || !bytes || bytes->isEmpty())
        return std::nullopt;
    // A new key tests every line from the first; the same key again tests the lines after the
    // selected one, then from the first round to the selected one itself.
    const int first = key != lastKey ? 0 : (std::clamp(selected, 0, count - 1) + 1) % count;
    if (const std::optional<int> found = FindIn(*bytes, first, count))
        return found;
    return FindIn(*bytes, 0, first);
}

std::optional<int> CardLineModel::FindIn(QByteArrayView key, int first, int end) const {
    if (first >= end)
        return std::nullopt;
    // All the lines of the range are searched as one piece of memory, looking with memchr for
    // the key's rarest byte and comparing the whole key where it is. On an archive's lines this
    // beats a general searcher (Qt's matcher, std::search, memmem) by far on short keys, and a
    // key that finds nothing must still be quick: every line is searched.
    qsizetype anchor = 0;
    for (qsizetype i = 1; i < key.size(); ++i) {
        if (byteCounts_[static_cast<unsigned char>(key[i])] <
            byteCounts_[static_cast<unsigned char>(key[anchor])])
            anchor = i;
    }
    const char* const base = lowered_.constData();
    const char* const stop = base + starts_[end];
    for (const char* at = base + starts_[first] + anchor; at < stop; ++at) {
        at = static_cast<const char*>(std::memchr(at, key[anchor], stop - at));
        if (!at)
            break;
        const char* const begin = at - anchor;
        if (stop - begin < key.size())
            break;
        if (std::memcmp(begin, key.data(), key.size()) != 0)
            continue;
        // A piece that runs on into the next line is no match.
        const qsizetype offset = begin - base;
        const auto next = std::upper_bound(starts_.begin() + first, starts_.begin() + end + 1, offset);
        if (offset + key.size() <= *next)
            return static_cast<int>(next - starts_.begin()) - 1;
    }
    return std::nullopt;
}
