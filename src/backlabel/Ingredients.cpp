#include "Ingredients.h"

#include "Nutrition.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("Ingredients", text);
}

// Lower case, the typographic apostrophe as the plain one, blanks as one space, no full stop
// at the end: how a typed name is compared with the dictionary's.
QString Folded(const QString& text) {
    QString folded = text.toLower().replace(u'’', u'\'').simplified();
    while (folded.endsWith(u'.'))
        folded.chop(1);
    return folded.trimmed();
}

// "E220", "e 220", "E-220" as "e 220".
QString FoldedENumber(const QString& text) {
    static const QRegularExpression eNumber(QStringLiteral(R"(^e\s*-?\s*(\d{3,4}[a-z]?)$)"));
    const QRegularExpressionMatch match = eNumber.match(Folded(text));
    return match.hasMatch() ? QStringLiteral("e ") + match.captured(1) : QString();
}

AllergenKind KindOf(const QString& word) {
    if (word == QLatin1String("solfiti"))
        return AllergenKind::Sulphites;
    if (word == QLatin1String("uovo"))
        return AllergenKind::Egg;
    if (word == QLatin1String("latte"))
        return AllergenKind::Milk;
    return AllergenKind::None;
}

// The words that name each kind of allergen, by the beginnings of its terms in Italian and
// English (Reg. (EU) 2019/33 Annex I part A; Reg. (EU) No 579/2012): "solfiti" already names
// "anidride solforosa".
struct NamedKind {
    AllergenKind kind;
    QRegularExpression terms;
};
const NamedKind AllergenTerms[] = {
    {AllergenKind::Sulphites,
     QRegularExpression(QStringLiteral(R"((?<!\p{L})(?:solfit|solfor|sul(?:ph|f)(?:it|ur)))"),
                        QRegularExpression::UseUnicodePropertiesOption)},
    {AllergenKind::Egg,
     QRegularExpression(
         QStringLiteral(R"((?<!\p{L})(?:uov|ovoalbumin|albumin|lisozim|lysozym|egg))"),
         QRegularExpression::UseUnicodePropertiesOption)},
    {AllergenKind::Milk,
     QRegularExpression(QStringLiteral(R"((?<!\p{L})(?:latt|casein|lactos|milk))"),
                        QRegularExpression::UseUnicodePropertiesOption)},
};

// The allergens a statement names, as written: "Contiene solfiti e latte." gives "solfiti" and
// "latte"; what follows a slash or a full stop ("/ Contains sulphites") says them again.
QStringList StatedTerms(const QString& statement) {
    static const QRegularExpression contiene(
        QStringLiteral(R"(^\s*(?:contiene|contains)\b\s*:?\s*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression end(QStringLiteral(R"([/;.(]|\s[-–|·•]\s)"));
    static const QRegularExpression between(QStringLiteral(R"(\s*,\s*|\s+(?:e|ed|and)\s+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString list = statement.mid(contiene.match(statement).capturedLength());
    if (const qsizetype stop = list.indexOf(end); stop >= 0)
        list.truncate(stop);
    QStringList terms;
    for (const QString& term : list.split(between, Qt::SkipEmptyParts)) {
        if (const QString trimmed = term.trimmed(); !trimmed.isEmpty())
            terms.append(trimmed.toLower());
    }
    return terms;
}

// Splits at commas, semicolons and line breaks outside brackets.
QStringList Pieces(const QString& text) {
    QStringList pieces;
    QString piece;
    int depth = 0;
    for (const QChar c : text) {
        if (c == u'(' || c == u'[')
            ++depth;
        else if ((c == u')' || c == u']') && depth > 0)
            --depth;
        if (depth == 0 && (c == u',' || c == u';' || c == u'\n' || c == u'\r')) {
            pieces.append(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    pieces.append(piece);
    return pieces;
}

// Where the colon after a category stands, outside brackets; -1 when there is none.
qsizetype ColonAt(const QString& piece) {
    int depth = 0;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const QChar c = piece.at(i);
        if (c == u'(')
            ++depth;
        else if (c == u')' && depth > 0)
            --depth;
        else if (c == u':' && depth == 0)
            return i;
    }
    return -1;
}

} // namespace

QList<QStringList> TableRows(const QByteArray& text) {
    QList<QStringList> rows;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).remove(u'\r');
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList cells = line.split(u'\t');
        for (QString& cell : cells)
            cell = cell.trimmed();
        rows.append(cells);
    }
    return rows;
}

IngredientDictionary IngredientDictionary::FromText(const QByteArray& text) {
    IngredientDictionary dictionary;
    const QList<QStringList> rows = TableRows(text);
    const QStringList header = rows.value(0);
    for (qsizetype row = 1; row < rows.size(); ++row) {
        const QStringList& cells = rows.at(row);
        IngredientTerm term;
        for (qsizetype i = 0; i < cells.size() && i < header.size(); ++i) {
            const QString& column = header.at(i);
            const QString& cell = cells.at(i);
            if (column == QLatin1String("id"))
                term.id = cell;
            else if (column == QLatin1String("categoria"))
                term.category = cell;
            else if (column == QLatin1String("E"))
                term.eNumber = cell;
            else if (column == QLatin1String("allergene"))
                term.allergen = KindOf(cell);
            else if (column == QLatin1String("alias"))
                term.aliases = cell.split(u'|', Qt::SkipEmptyParts);
            else if (!cell.isEmpty())
                term.names.insert(column, cell);
        }
        if (term.id.isEmpty() || term.name(QStringLiteral("it")).isEmpty())
            continue;
        dictionary.byId_.insert(term.id, dictionary.terms_.size());
        dictionary.terms_.append(term);
    }
    return dictionary;
}

const IngredientDictionary& IngredientDictionary::Wine() {
    static const IngredientDictionary wine = [] {
        QFile file(QStringLiteral(":/assets/backlabel/ingredienti.tsv"));
        file.open(QIODevice::ReadOnly);
        return FromText(file.readAll());
    }();
    return wine;
}

const IngredientTerm* IngredientDictionary::term(const QString& id) const {
    const auto found = byId_.constFind(id);
    return found == byId_.constEnd() ? nullptr : &terms_.at(*found);
}

namespace {

bool IsCategory(const IngredientTerm& term) {
    return term.id.startsWith(QLatin1String("cat."));
}

} // namespace

QList<const IngredientTerm*> IngredientDictionary::terms() const {
    QList<const IngredientTerm*> chosen;
    for (const IngredientTerm& term : terms_) {
        if (!IsCategory(term))
            chosen.append(&term);
    }
    return chosen;
}

QString IngredientDictionary::categoryName(const QString& category, const QString& language) const {
    const IngredientTerm* found = term(category);
    if (!found)
        return {};
    const QString name = found->name(language);
    return name.isEmpty() ? found->name(QStringLiteral("it")) : name;
}

const IngredientTerm* IngredientDictionary::known(const QString& text) const {
    const QString folded = Folded(text);
    const QString eNumber = FoldedENumber(text);
    if (folded.isEmpty())
        return nullptr;
    for (const IngredientTerm& term : terms_) {
        if (IsCategory(term))
            continue;
        if (Folded(term.name(QStringLiteral("it"))) == folded ||
            std::any_of(term.aliases.begin(), term.aliases.end(),
                        [&](const QString& alias) { return Folded(alias) == folded; }) ||
            (!eNumber.isEmpty() && FoldedENumber(term.eNumber) == eNumber))
            return &term;
    }
    return nullptr;
}

QString IngredientDictionary::knownCategory(const QString& text) const {
    const QString folded = Folded(text);
    for (const IngredientTerm& term : terms_) {
        if (!IsCategory(term))
            continue;
        for (const QString& name : term.names) {
            if (Folded(name) == folded)
                return term.id;
        }
        for (const QString& alias : term.aliases) {
            if (Folded(alias) == folded)
                return term.id;
        }
    }
    return {};
}

QList<const IngredientTerm*> IngredientDictionary::search(const QString& typed) const {
    const QString folded = Folded(typed);
    const QString eNumber = FoldedENumber(typed);
    // 0: the name begins with it; 1: a word of a name or alias, or the E-number; 2: anywhere.
    QList<std::pair<int, const IngredientTerm*>> found;
    for (const IngredientTerm* term : terms()) {
        const QString name = Folded(term->name(QStringLiteral("it")));
        QStringList names = {name};
        for (const QString& alias : term->aliases)
            names.append(Folded(alias));
        int rank = 3;
        if (folded.isEmpty() || name.startsWith(folded)) {
            rank = 0;
        } else if ((!eNumber.isEmpty() && FoldedENumber(term->eNumber) == eNumber) ||
                   (!term->eNumber.isEmpty() &&
                    Folded(term->eNumber).remove(u' ').startsWith(QString(folded).remove(u' ')))) {
            rank = 1;
        } else {
            for (const QString& each : names) {
                const QRegularExpression word(QStringLiteral(R"((?<![\p{L}\p{N}])%1)")
                                                  .arg(QRegularExpression::escape(folded)),
                                              QRegularExpression::UseUnicodePropertiesOption);
                if (word.match(each).hasMatch())
                    rank = std::min(rank, 1);
                else if (each.contains(folded))
                    rank = std::min(rank, 2);
            }
        }
        if (rank < 3)
            found.append({rank, term});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<const IngredientTerm*> terms;
    for (const auto& [rank, term] : found)
        terms.append(term);
    return terms;
}

QList<IngredientRun> IngredientRuns(const IngredientList& list, const QString& language) {
    const IngredientDictionary& dictionary = IngredientDictionary::Wine();
    QList<IngredientRun> runs;
    const auto add = [&](const QString& text, bool allergen) {
        if (!runs.isEmpty() && runs.last().allergen == allergen)
            runs.last().text += text;
        else
            runs.append({text, allergen});
    };
    QString category;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Ingredient& item = list.at(i);
        const IngredientTerm* term = item.isFree() ? nullptr : dictionary.term(item.term);
        if (i > 0)
            add(QStringLiteral(", "), false);
        if (!term) {
            add(item.isFree() ? item.text : item.term, false);
            category.clear();
            continue;
        }
        if (!term->category.isEmpty() && term->category != category)
            add(dictionary.categoryName(term->category, language) + QStringLiteral(": "), false);
        category = term->category;
        const QString name = term->name(language);
        add(name.isEmpty() ? term->name(QStringLiteral("it")) : name,
            term->allergen != AllergenKind::None);
    }
    return runs;
}

QString IngredientsText(const IngredientList& list, const QString& language) {
    QString text;
    for (const IngredientRun& run : IngredientRuns(list, language))
        text += run.text;
    return text;
}

QString LegacyIngredientsText(const IngredientList& list) {
    QString text;
    for (const IngredientRun& run : IngredientRuns(list))
        text += run.allergen ? run.text.toUpper() : run.text;
    return text;
}

QList<AllergenKind> AllergensOf(const IngredientList& list) {
    QList<AllergenKind> kinds;
    for (const Ingredient& item : list) {
        const IngredientTerm* term = IngredientDictionary::Wine().term(item.term);
        if (term && term->allergen != AllergenKind::None && !kinds.contains(term->allergen))
            kinds.append(term->allergen);
    }
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

QStringList UntranslatedIngredients(const IngredientList& list, const QString& language) {
    const IngredientDictionary& dictionary = IngredientDictionary::Wine();
    QStringList untranslated;
    const auto add = [&untranslated](const QString& italian) {
        if (!untranslated.contains(italian))
            untranslated.append(italian);
    };
    for (const Ingredient& item : list) {
        const IngredientTerm* term = dictionary.term(item.term);
        if (!term) {
            untranslated.append(item.isFree() ? item.text : item.term);
            continue;
        }
        const IngredientTerm* category = dictionary.term(term->category);
        if (category && category->name(language).isEmpty())
            add(category->name(QStringLiteral("it")));
        if (term->name(language).isEmpty())
            add(term->name(QStringLiteral("it")));
    }
    return untranslated;
}

IngredientsImport ImportIngredients(const QString& text) {
    const IngredientDictionary& dictionary = IngredientDictionary::Wine();
    IngredientsImport imported;
    QString category; // the one a colon gave last; a name two categories share goes by it
    const auto lookUp = [&](const QString& name) -> const IngredientTerm* {
        QString bare = name.trimmed();
        // "acido tartarico (E 334)": the E-number in brackets says the same as the name.
        static const QRegularExpression bracket(QStringLiteral(R"(\s*\(([^()]*)\)\s*$)"));
        const QRegularExpressionMatch inBracket = bracket.match(bare);
        const IngredientTerm* term = dictionary.known(bare);
        if (!term && inBracket.hasMatch()) {
            const IngredientTerm* byName = dictionary.known(bare.left(inBracket.capturedStart()));
            if (byName && !byName->eNumber.isEmpty() &&
                FoldedENumber(inBracket.captured(1)) == FoldedENumber(byName->eNumber))
                term = byName;
        }
        if (term && !category.isEmpty() && term->category != category) {
            // The same name in the category written before it.
            for (const IngredientTerm* other : dictionary.terms()) {
                if (other->category == category &&
                    Folded(other->name(QStringLiteral("it"))) == Folded(term->name("it")))
                    return other;
            }
        }
        return term;
    };
    QStringList pieces = Pieces(text);
    if (!pieces.isEmpty()) {
        static const QRegularExpression caption(QStringLiteral(R"(^\s*ingredienti\s*:?\s*)"),
                                                QRegularExpression::CaseInsensitiveOption);
        pieces.first().remove(caption);
    }
    for (const QString& raw : pieces) {
        QString piece = raw.simplified();
        while (piece.endsWith(u'.'))
            piece.chop(1);
        if (piece.isEmpty())
            continue;
        if (const qsizetype colon = ColonAt(piece); colon >= 0) {
            const QString before = piece.left(colon).trimmed();
            const QString after = piece.mid(colon + 1).trimmed();
            const QString named = dictionary.knownCategory(before);
            category = named;
            if (const IngredientTerm* term = lookUp(after)) {
                if (named.isEmpty())
                    imported.dropped.append(before);
                imported.list.append(Ingredient::Term(term->id));
            } else {
                imported.list.append(Ingredient::Free(piece));
                imported.free.append(piece);
            }
            continue;
        }
        if (const IngredientTerm* term = lookUp(piece)) {
            imported.list.append(Ingredient::Term(term->id));
        } else {
            imported.list.append(Ingredient::Free(piece));
            imported.free.append(piece);
        }
    }
    return imported;
}

QList<AllergenKind> AllergensNamed(const QString& statement) {
    const QString named = Folded(statement);
    QList<AllergenKind> kinds;
    for (const NamedKind& each : AllergenTerms) {
        if (each.terms.match(named).hasMatch())
            kinds.append(each.kind);
    }
    return kinds;
}

QString AllergenWord(AllergenKind kind, const QString& language) {
    const char* id = kind == AllergenKind::Sulphites ? "allergen.sulphites"
                     : kind == AllergenKind::Egg     ? "allergen.egg"
                     : kind == AllergenKind::Milk    ? "allergen.milk"
                                                     : nullptr;
    const IngredientTerm* term =
        id ? IngredientDictionary::Wine().term(QLatin1String(id)) : nullptr;
    if (!term)
        return {};
    const QString word = term->name(language);
    return word.isEmpty() ? term->name(QStringLiteral("it")) : word;
}

QStringList AllergensNotStated(const QString& statement, const IngredientList& list) {
    const QList<AllergenKind> named = AllergensNamed(statement);
    QStringList missing;
    for (const AllergenKind kind : AllergensOf(list)) {
        if (!named.contains(kind))
            missing.append(AllergenWord(kind));
    }
    return missing;
}

QString AllergenStatement(const QString& stated, const IngredientList& list) {
    const QStringList missing = AllergensNotStated(stated, list);
    if (missing.isEmpty())
        return stated;
    const QString statement =
        Tr("Contiene %1").arg(ListOf(StatedTerms(stated) + missing, Tr(" e ")));
    // A statement the front writes in capitals stays in capitals.
    return !stated.isEmpty() && stated == stated.toUpper() ? statement.toUpper() : statement;
}
