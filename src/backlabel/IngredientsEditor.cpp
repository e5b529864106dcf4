#include "IngredientsEditor.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int TermRole = Qt::UserRole; // the dictionary's id; empty for a free text
constexpr int FreeTextRole = Qt::UserRole + 1;

QString AllergenNote(const IngredientTerm& term) {
    return term.allergen == AllergenKind::None
               ? QString()
               : IngredientsEditor::tr("allergene: %1").arg(AllergenWord(term.allergen));
}

// "anidride solforosa — conservanti e antiossidanti, E 220, allergene: solfiti"
QString DictionaryEntry(const IngredientTerm& term) {
    QStringList about;
    if (!term.category.isEmpty())
        about << IngredientDictionary::Wine().categoryName(term.category, QStringLiteral("it"));
    if (!term.eNumber.isEmpty())
        about << term.eNumber;
    if (const QString allergen = AllergenNote(term); !allergen.isEmpty())
        about << allergen;
    const QString name = term.name(QStringLiteral("it"));
    return about.isEmpty() ? name
                           : QStringLiteral("%1 — %2").arg(name, about.join(QStringLiteral(", ")));
}

} // namespace

IngredientsEditor::IngredientsEditor(QWidget* parent)
    : QWidget(parent) {
    txtCerca_ = new QLineEdit(this);
    txtCerca_->setObjectName(QStringLiteral("txtCercaIngrediente"));
    txtCerca_->setPlaceholderText(tr("Cerca: nome, sigla o numero E (es. solforosa, MCR, E 334)"));
    txtCerca_->setClearButtonEnabled(true);
    txtCerca_->installEventFilter(this);
    lstDizionario_ = new QListWidget(this);
    lstDizionario_->setObjectName(QStringLiteral("lstDizionario"));
    lstDizionario_->setToolTip(tr("I termini con cui la norma europea chiama gli ingredienti "
                                  "del vino: doppio clic o Invio per aggiungerne uno."));

    cmdAggiungi_ = new QPushButton(tr("Aggiungi"), this);
    cmdAggiungi_->setObjectName(QStringLiteral("cmdAggiungiIngrediente"));
    cmdLibero_ = new QPushButton(tr("Aggiungi come testo libero"), this);
    cmdLibero_->setObjectName(QStringLiteral("cmdTestoLibero"));
    cmdLibero_->setToolTip(tr("Scritto come lo digiti: non è mai trattato come allergene e il "
                              "controllo dell'etichetta lo segnala."));

    lstIngredienti_ = new QListWidget(this);
    lstIngredienti_->setObjectName(QStringLiteral("lstIngredienti"));
    lstIngredienti_->setDragDropMode(QAbstractItemView::InternalMove);
    lstIngredienti_->setDefaultDropAction(Qt::MoveAction);
    lstIngredienti_->setEditTriggers(QAbstractItemView::DoubleClicked |
                                     QAbstractItemView::EditKeyPressed);
    lstIngredienti_->setToolTip(tr("In ordine di peso decrescente, come vanno in etichetta: "
                                   "trascina per spostare. Il testo libero si corregge con un "
                                   "doppio clic."));
    lstIngredienti_->installEventFilter(this);
    cmdSu_ = new QPushButton(tr("Su"), this);
    cmdSu_->setObjectName(QStringLiteral("cmdSu"));
    cmdGiu_ = new QPushButton(tr("Giù"), this);
    cmdGiu_->setObjectName(QStringLiteral("cmdGiu"));
    cmdTogli_ = new QPushButton(tr("Togli"), this);
    cmdTogli_->setObjectName(QStringLiteral("cmdTogli"));
    for (QPushButton* button : {cmdAggiungi_, cmdLibero_, cmdSu_, cmdGiu_, cmdTogli_})
        button->setAutoDefault(false);

    for (QListWidget* list : {lstDizionario_, lstIngredienti_}) {
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setTextElideMode(Qt::ElideRight);
    }
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* chosenCaption = new QLabel(tr("Nell'etichetta, in quest'ordine:"), this);
    grid->addWidget(txtCerca_, 0, 0, 1, 2);
    grid->addWidget(chosenCaption, 0, 2, 1, 3);
    grid->addWidget(lstDizionario_, 1, 0, 1, 2);
    grid->addWidget(lstIngredienti_, 1, 2, 1, 3);
    grid->addWidget(cmdAggiungi_, 2, 0);
    grid->addWidget(cmdLibero_, 2, 1);
    grid->addWidget(cmdSu_, 2, 2);
    grid->addWidget(cmdGiu_, 2, 3);
    grid->addWidget(cmdTogli_, 2, 4);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(4, 1);

    connect(txtCerca_, &QLineEdit::textChanged, this, &IngredientsEditor::Search);
    connect(lstDizionario_, &QListWidget::itemDoubleClicked, this, &IngredientsEditor::AddChosen);
    connect(cmdAggiungi_, &QPushButton::clicked, this, &IngredientsEditor::AddChosen);
    connect(cmdLibero_, &QPushButton::clicked, this, &IngredientsEditor::AddFree);
    connect(cmdSu_, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(cmdGiu_, &QPushButton::clicked, this, [this] { Move(1); });
    connect(cmdTogli_, &QPushButton::clicked, this, &IngredientsEditor::Remove);
    connect(lstIngredienti_, &QListWidget::currentRowChanged, this,
            &IngredientsEditor::RefreshButtons);
    connect(lstDizionario_, &QListWidget::currentRowChanged, this,
            &IngredientsEditor::RefreshButtons);
    // A drag that moves an item, and a free text corrected in place.
    // However the view carries a drop out (a move, or an insertion and a removal).
    const auto dropped = [this] {
        if (!filling_)
            emit changed();
    };
    QAbstractItemModel* model = lstIngredienti_->model();
    connect(model, &QAbstractItemModel::rowsMoved, this, dropped);
    connect(model, &QAbstractItemModel::rowsInserted, this, dropped);
    connect(model, &QAbstractItemModel::rowsRemoved, this, dropped);
    connect(lstIngredienti_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!item->data(TermRole).toString().isEmpty())
            return;
        const QString text = item->text().simplified();
        if (text.isEmpty()) {
            delete item; // a free text emptied is one no more
        } else if (text != item->data(FreeTextRole).toString()) {
            QSignalBlocker quiet(lstIngredienti_);
            item->setData(FreeTextRole, text);
            item->setText(text);
        }
        RefreshButtons();
        emit changed();
    });
    Search();
}

QListWidgetItem* IngredientsEditor::ItemOf(const Ingredient& ingredient) const {
    auto* item = new QListWidgetItem;
    item->setData(TermRole, ingredient.term);
    if (ingredient.isFree()) {
        item->setText(ingredient.text);
        item->setData(FreeTextRole, ingredient.text);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        QFont italic = lstIngredienti_->font();
        italic.setItalic(true);
        item->setFont(italic);
        item->setToolTip(tr("Testo libero: stampato come scritto, mai trattato come allergene."));
    } else if (const IngredientTerm* term = IngredientDictionary::Wine().term(ingredient.term)) {
        item->setText(term->name(QStringLiteral("it")));
        item->setToolTip(DictionaryEntry(*term));
        if (term->allergen != AllergenKind::None) {
            QFont bold = lstIngredienti_->font();
            bold.setBold(true);
            item->setFont(bold);
        }
    }
    return item;
}

void IngredientsEditor::setList(const IngredientList& list) {
    {
        QSignalBlocker quiet(lstIngredienti_);
        filling_ = true;
        lstIngredienti_->clear();
        for (const Ingredient& ingredient : list)
            lstIngredienti_->addItem(ItemOf(ingredient));
        filling_ = false;
    }
    RefreshButtons();
}

IngredientList IngredientsEditor::list() const {
    IngredientList list;
    for (int i = 0; i < lstIngredienti_->count(); ++i) {
        const QListWidgetItem* item = lstIngredienti_->item(i);
        const QString term = item->data(TermRole).toString();
        list.append(term.isEmpty() ? Ingredient::Free(item->data(FreeTextRole).toString())
                                   : Ingredient::Term(term));
    }
    return list;
}

void IngredientsEditor::Search() {
    lstDizionario_->clear();
    for (const IngredientTerm* term : IngredientDictionary::Wine().search(txtCerca_->text())) {
        auto* item = new QListWidgetItem(DictionaryEntry(*term), lstDizionario_);
        item->setData(TermRole, term->id);
        item->setToolTip(item->text());
    }
    if (!txtCerca_->text().trimmed().isEmpty() && lstDizionario_->count() > 0)
        lstDizionario_->setCurrentRow(0);
    RefreshButtons();
}

void IngredientsEditor::AddChosen() {
    if (const QListWidgetItem* chosen = lstDizionario_->currentItem())
        Add(Ingredient::Term(chosen->data(TermRole).toString()));
}

void IngredientsEditor::AddFree() {
    const QString text = txtCerca_->text().simplified();
    if (!text.isEmpty())
        Add(Ingredient::Free(text));
}

void IngredientsEditor::Add(const Ingredient& ingredient) {
    lstIngredienti_->addItem(ItemOf(ingredient));
    lstIngredienti_->setCurrentRow(lstIngredienti_->count() - 1);
    txtCerca_->clear();
    txtCerca_->setFocus(Qt::OtherFocusReason);
    emit changed();
}

void IngredientsEditor::Move(int by) {
    const int row = lstIngredienti_->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= lstIngredienti_->count())
        return;
    QListWidgetItem* item = lstIngredienti_->takeItem(row);
    lstIngredienti_->insertItem(to, item);
    lstIngredienti_->setCurrentRow(to);
    emit changed();
}

void IngredientsEditor::Remove() {
    const int row = lstIngredienti_->currentRow();
    if (row < 0)
        return;
    delete lstIngredienti_->takeItem(row);
    RefreshButtons();
    emit changed();
}

void IngredientsEditor::RefreshButtons() {
    const int row = lstIngredienti_->currentRow();
    cmdSu_->setEnabled(row > 0);
    cmdGiu_->setEnabled(row >= 0 && row + 1 < lstIngredienti_->count());
    cmdTogli_->setEnabled(row >= 0);
    cmdAggiungi_->setEnabled(lstDizionario_->currentItem() != nullptr);
    cmdLibero_->setEnabled(!txtCerca_->text().trimmed().isEmpty());
}

bool IngredientsEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == txtCerca_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        // Enter takes the match chosen; a free text is added only on purpose, with its button.
        // The key goes no further, so it never presses a button of the screen.
        AddChosen();
        return true;
    }
    if (watched == txtCerca_ && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
        // The arrows go through the matches while the typing stays in the box.
        const int row = lstDizionario_->currentRow() + (key->key() == Qt::Key_Down ? 1 : -1);
        if (row >= 0 && row < lstDizionario_->count())
            lstDizionario_->setCurrentRow(row);
        return true;
    }
    // While a free text is edited in place its editor has the keys, not the list.
    if (watched == lstIngredienti_ && key->key() == Qt::Key_Delete) {
        Remove();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
