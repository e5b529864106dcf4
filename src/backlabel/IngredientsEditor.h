#pragma once

#include "Ingredients.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

/// The list of ingredients of the back-label screen: a search box that finds the dictionary's
/// terms as the user types (`txtCercaIngrediente`, matches in `lstDizionario`), the list chosen
/// in its order (`lstIngredienti`, dragged or moved with "Su" and "Giù"), a free text added on
/// purpose ("Aggiungi come testo libero"), which is never taken for an allergen.
class IngredientsEditor : public QWidget {
    Q_OBJECT
public:
    explicit IngredientsEditor(QWidget* parent = nullptr);

    void setList(const IngredientList& list);
    IngredientList list() const;

signals:
    /// The list changed: an item added, removed, moved or edited.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Search();
    void AddChosen();
    void AddFree();
    void Add(const Ingredient& item);
    void Move(int by);
    void Remove();
    void RefreshButtons();
    QListWidgetItem* ItemOf(const Ingredient& item) const;

    QLineEdit* txtCerca_ = nullptr;
    QListWidget* lstDizionario_ = nullptr;
    QListWidget* lstIngredienti_ = nullptr;
    QPushButton* cmdAggiungi_ = nullptr;
    QPushButton* cmdLibero_ = nullptr;
    QPushButton* cmdSu_ = nullptr;
    QPushButton* cmdGiu_ = nullptr;
    QPushButton* cmdTogli_ = nullptr;
    bool filling_ = false; // setList at work: no change of the user's
};
