#pragma once

#include <QSize>

class QDialog;
class QPushButton;
class QRect;
class QString;
class QWidget;

/// Makes `dialog` a window of the fixed client size `size`, named `name` and captioned
/// `title`, without title-bar buttons: only its own controls close it.
void MakeFixedDialog(QDialog* dialog, const QString& name, const QString& title, QSize size);

/// Adds the panel "panContainer" of `size`, centred in `window`.
QWidget* AddCentredPanel(QWidget* window, QSize size);

/// Adds the button "btnChiudi" ("Chiudi", Verdana 12 px) at `place` in `parent`, which closes
/// `dialog` as accepted.
QPushButton* AddCloseButton(QDialog* dialog, QWidget* parent, const QRect& place);
