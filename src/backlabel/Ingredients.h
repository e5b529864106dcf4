#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

/// The rows of a table kept as tab-separated UTF-8 text (the program's dictionaries), each
/// cell trimmed: lines that are blank or start with "#" left out, the header first.
QList<QStringList> TableRows(const QByteArray& text);

/// What an ingredient may cause, as the label must declare it (Reg. (EU) No 1169/2011
/// Annex II; for wine Reg. (EU) No 579/2012): the kinds in the order statements name them.
enum class AllergenKind { None, Sulphites, Egg, Milk };

/// A term of the dictionary: how the EU names a wine ingredient, in each language it has.
struct IngredientTerm {
    QString id;       ///< stable, kept in the files: "pres.sulphur_dioxide"
    QString category; ///< the id of its category ("cat.preservatives_antioxidants"); empty: none
    QString eNumber;  ///< "E 220"; may be empty
    AllergenKind allergen = AllergenKind::None;
    QStringList aliases;           ///< other Italian names, lower case: "so2", "mcr"
    QHash<QString, QString> names; ///< by language code ("it", "en", …); Italian always given

    /// The name in `language`; empty when the dictionary lacks it.
    QString name(const QString& language) const { return names.value(language); }
};

/// The terms the EU uses for wine ingredients and their categories, kept in the program
/// (assets/backlabel/ingredienti.tsv).
class IngredientDictionary {
public:
    /// The program's dictionary.
    static const IngredientDictionary& Wine();

    /// Reads a dictionary from its tab-separated text: a header naming `id`, `categoria`, `E`,
    /// `allergene` (`solfiti`, `uovo`, `latte` or empty), `alias` (`|` between) and one column
    /// per language code; lines starting with `#` are comments.
    static IngredientDictionary FromText(const QByteArray& text);

    const IngredientTerm* term(const QString& id) const;
    /// The terms that can be chosen (categories aside), in the file's order.
    QList<const IngredientTerm*> terms() const;
    /// A category's name in `language`; empty when unknown.
    QString categoryName(const QString& category, const QString& language) const;
    /// The term whose Italian name, alias or E-number `text` is, whatever its case; the first
    /// such in the file's order.
    const IngredientTerm* known(const QString& text) const;
    /// The category `text` names in any language ("conservanti", "preservatives"); its id.
    QString knownCategory(const QString& text) const;
    /// The terms a user typing `typed` may mean: names, aliases or E-numbers with a word that
    /// begins with it, those whose name begins with it first. All terms for an empty text.
    QList<const IngredientTerm*> search(const QString& typed) const;

private:
    QList<IngredientTerm> terms_;
    QHash<QString, qsizetype> byId_;
};

/// An item of a back label's list of ingredients: a term of the dictionary, or a text the user
/// typed, which is printed as typed and never taken for an allergen.
struct Ingredient {
    QString term; ///< the dictionary's id; empty for a free text
    QString text; ///< the free text; empty for a term

    bool isFree() const { return term.isEmpty(); }
    static Ingredient Term(const QString& id) { return {id, {}}; }
    static Ingredient Free(const QString& text) { return {{}, text}; }
    friend bool operator==(const Ingredient&, const Ingredient&) = default;
};
using IngredientList = QList<Ingredient>;

/// A piece of a printed list of ingredients; allergens print in bold.
struct IngredientRun {
    QString text;
    bool allergen = false;
    friend bool operator==(const IngredientRun&, const IngredientRun&) = default;
};

/// The list as it prints in `language`: items in their order, ", " between; a term of a
/// category after the category's name and a colon, once for the items of one category that
/// follow each other ("conservanti e antiossidanti: anidride solforosa, acido L-ascorbico").
/// A term the dictionary has no name for in `language` prints in Italian.
QList<IngredientRun> IngredientRuns(const IngredientList& list, const QString& language = "it");
QString IngredientsText(const IngredientList& list, const QString& language = "it");

/// The Italian text of the list with its allergens in capitals, as earlier versions of the
/// program read them (`[Retro] Ingredienti`).
QString LegacyIngredientsText(const IngredientList& list);

/// The kinds of allergen of the list's terms, each once, in the order statements name them.
QList<AllergenKind> AllergensOf(const IngredientList& list);

/// What of the list has no name in `language`: the Italian names of terms and categories the
/// dictionary does not translate, each once, and the free texts.
QStringList UntranslatedIngredients(const IngredientList& list, const QString& language);

/// A list read from a text typed by hand, as earlier versions kept it.
struct IngredientsImport {
    IngredientList list;
    QStringList free;    ///< pieces the dictionary does not know, kept as free text
    QStringList dropped; ///< words left out: the categories written before a term ("chiarificanti")
};

/// Reads `text` ("uve, conservanti: SOLFITI, regolatore di acidità: acido tartarico (E 334)")
/// into a list: pieces between commas, semicolons and line breaks (not inside brackets), each a
/// term when the dictionary knows it, whatever its case, else free text; a category before a
/// colon is the term's; a word before a colon that is no category is left out and named.
IngredientsImport ImportIngredients(const QString& text);

/// The kinds of allergen a statement names ("Contiene solfiti e latte"), by any of their terms
/// in Italian or English.
QList<AllergenKind> AllergensNamed(const QString& statement);

/// The word a statement uses for `kind` in `language`: "solfiti", "egg"; Italian when the
/// dictionary has none.
QString AllergenWord(AllergenKind kind, const QString& language = "it");

/// The allergens of `list` that `statement` does not name, by their words, in Italian.
QStringList AllergensNotStated(const QString& statement, const IngredientList& list);

/// The statement a label prints, the same on the back label, its screen and the electronic
/// label's page: the front's own statement `stated` ("Contiene solfiti") as written when it
/// names every allergen of `list`; else one "Contiene" for all of them, the front's first
/// ("Contiene solfiti e uovo"). Without a statement on the front, that of the list.
QString AllergenStatement(const QString& stated, const IngredientList& list);
