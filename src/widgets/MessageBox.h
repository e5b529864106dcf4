#pragma once

#include <QString>

class QWidget;

/// The three kinds of the program's message boxes.
enum class MessageKind { Warning, Error, Information };

/// Shows a modal message box of `kind` with the buttons OK and Cancel (OK the default). Either
/// button just closes it. The caption names the kind: "Attenzione", "Errore", "Informazione".
void ShowMessage(QWidget* parent, MessageKind kind, const QString& text);

/// Shows a modal confirmation box with the buttons Yes and No (Yes the default); true when the
/// user answers Yes.
bool AskYesNo(QWidget* parent, const QString& text);

/// Shows a modal plain box with one OK button.
void ShowPlainMessage(QWidget* parent, const QString& text);
