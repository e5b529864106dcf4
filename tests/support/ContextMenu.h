#pragma once

#include <QPoint>
#include <QString>

class QWidget;

/// Opens the context menu of `widget` with a right click at `at` (its centre when null), as a
/// user does, and clicks the item that reads `item` (without its accelerator and shortcut,
/// "Incolla"). False when no menu opened or it had no such enabled item; the menu is closed
/// either way.
bool ChooseFromContextMenu(QWidget* widget, const QString& item, QPoint at = {});
