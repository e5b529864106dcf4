/*
 * Finds and fills the brace placeholders of label texts, using one regular expression for both the
 * scan and the fill. PlaceholdersIn reports which placeholders occur in a string, in every text
 * view of a prepared label, or in a front and back pair, and merges the flags with |=.
 * FillPlaceholders rebuilds a string piece by piece around each match. Its label overload copies
 * the page only when some text view holds a placeholder, and it replaces only those views with
 * filled clones. The other views stay shared with the original label.
 */
#include "Numbering.h"

#include "report/TextView.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// {numero}, {numero:4}, {totale}, {lotto}, {annata}, {data}.
const QRegularExpression
    Placeholder(QStringLiteral(R"(\{(numero)(?::(\d{1,2}))?\}|\{(totale|lotto|annata|data)\})"));

} // namespace

Placeholders PlaceholdersIn(const QString& text) {
    Placeholders found;
    // Without a brace no placeholder can match, so the regex is skipped and every flag stays
    // false.
    if (!text.contains(u'{'))
        return found;
    // Every match sets any. Group 1 is captured only by the numero forms, so both {numero} and
    // {numero:4} set number. Lotto, annata and data set nothing but any.
    for (auto it = Placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        found.any = true;
        if (!match.captured(1).isEmpty())
            found.number = true;
        else if (match.captured(3) == u"totale")
            found.total = true;
    }
    return found;
}

// Views that are not TextView, such as pictures, are skipped and add no flags.
Placeholders PlaceholdersIn(const PreparedPage& label) {
    Placeholders found;
    for (const auto& view : label.views) {
        if (const auto* text = dynamic_cast<const TextView*>(view.get()))
            found |= PlaceholdersIn(text->text());
    }
    return found;
}

Placeholders PlaceholdersIn(const PreparedPage* front, const PreparedPage* back) {
    Placeholders found;
    // A null side is skipped, so two nulls give all flags false.
    for (const PreparedPage* label : {front, back}) {
        if (label)
            found |= PlaceholdersIn(*label);
    }
    return found;
}

QString FillPlaceholders(const QString& text, const BottleValues& values) {
    // The string itself is returned, with no copy and no regex pass.
    if (!text.contains(u'{'))
        return text;
    // Thousands with a point, as on Italian labels ("3.000"), whatever the machine's locale.
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    QString filled;
    // from marks where the text after the last match begins.
    qsizetype from = 0;
    for (auto it = Placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The text between matches is copied verbatim, so an unknown form such as {foo} passes
        // through as typed.
        filled += text.mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        // A value not known (a preview without a card) leaves its placeholder as typed.
        if (!match.captured(1).isEmpty()) {
            // An absent width captures as empty, and toInt gives 0, meaning no padding. With width
            // 4, number 7 gives 0007, while 12345 stays whole because arg never truncates.
            const int width = match.captured(2).toInt();
            filled += values.number > 0
                          ? QStringLiteral("%1").arg(values.number, width, 10, QChar(u'0'))
                          : match.captured();
        } else if (const QString name = match.captured(3); name == u"totale") {
            filled += values.total > 0 ? italian.toString(values.total) : match.captured();
        } else if (name == u"lotto") {
            // Lot and vintage are inserted even when empty, so an unknown lot makes {lotto} vanish
            // rather than stay as typed.
            filled += values.lot;
        } else if (name == u"annata") {
            filled += values.vintage;
        } else {
            filled += values.date.isValid() ? values.date.toString(QStringLiteral("dd/MM/yyyy"))
                                            : match.captured();
        }
    }
    // The tail after the last match, or the whole text when the regex matched nothing despite a
    // brace.
    return filled + text.mid(from);
}

std::shared_ptr<const PreparedPage>
FillPlaceholders(const std::shared_ptr<const PreparedPage>& label, const BottleValues& values) {
    // No placeholder anywhere: the caller gets the very same shared pointer back.
    if (!PlaceholdersIn(*label).any)
        return label;
    // The page is copied so the original label stays untouched for the next bottle.
    auto filled = std::make_shared<PreparedPage>(*label);
    for (auto& view : filled->views) {
        const auto* text = dynamic_cast<const TextView*>(view.get());
        if (!text || !PlaceholdersIn(text->text()).any)
            continue;
        // The text view is cloned and not edited in place, because the copied page's views are
        // still shared with the original label.
        std::unique_ptr<View> copy = text->clone();
        static_cast<TextView*>(copy.get())->setText(FillPlaceholders(text->text(), values));
        // Only this slot of the copy's vector is swapped for the filled clone.
        view = std::shared_ptr<const View>(std::move(copy));
    }
    return filled;
}
