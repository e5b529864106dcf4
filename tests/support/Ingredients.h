#pragma once

#include <QString>
#include <QStringList>

class QWidget;

/// Picks ingredients in the back label's screen `screen` as a person does: each text typed into
/// the search box and Enter, which takes the first term found.
void PickIngredients(QWidget* screen, const QStringList& typed);

/// Adds `text` as a free text: typed into the search box, then "Aggiungi come testo libero".
void AddFreeIngredient(QWidget* screen, const QString& text);
