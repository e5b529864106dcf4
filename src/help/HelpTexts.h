#pragma once

#include <QString>
#include <QStringList>

/// The three topics of the help window, one per kind of screen that asks for help.
enum class HelpTopic {
    General, ///< the start menu: a look at the whole program
    Editor,  ///< the two label editors
    Export,  ///< the two spreadsheet-export screens
};

/// A help topic: its title and its paragraphs, in Italian.
struct HelpTopicText {
    QString Title;
    QStringList Paragraphs;

    /// The paragraphs as the help window shows them: joined with CR LF CR LF, nothing before
    /// the first or after the last.
    QString Text() const;
};

/// The topic's title and paragraphs. The editor topic is paragraphs 5 to 13 of the general
/// one, taken from the same source; the password paragraph names the program's initial
/// password.
HelpTopicText HelpText(HelpTopic topic);
