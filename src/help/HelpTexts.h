#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

/// The topics of the help window. The screens that ask for help each open one of them; from
/// the help window the user reaches them all.
enum class HelpTopic {
    General,     ///< the start menu: a look at the whole program
    Editor,      ///< the two label editors
    Export,      ///< the two spreadsheet-export screens
    LabelSheets, ///< label sheets, the printer's correction and printing from a terminal
    LabelCheck,  ///< the label check of the editor, the preview and the terminal
    BackLabel,   ///< the back label: ingredients, energy, nutrition, packaging, printing
    Design,      ///< the label's design: the built-in ones, the winery's, what the check says
};

/// A help topic: its title and its paragraphs, in Italian.
struct HelpTopicText {
    QString Title;
    QStringList Paragraphs;

    /// The paragraphs as the help window shows them: joined with CR LF CR LF, nothing before
    /// the first or after the last.
    QString Text() const;
};

/// Every topic, in the order of the help window's list of topics and of the guide's chapters.
QList<HelpTopic> HelpTopics();

/// The topic's title and paragraphs as the help window shows them. A topic that takes in
/// another one (the general topic takes in the editor topic, as its paragraphs 5 on) shows
/// that topic's paragraphs in their place; the password paragraph names the program's initial
/// password.
HelpTopicText HelpText(HelpTopic topic);

/// A stretch of a topic: paragraphs of its own, or another topic taken in whole.
struct HelpPart {
    QStringList Paragraphs;            ///< when Included is empty
    std::optional<HelpTopic> Included; ///< the topic whose paragraphs stand here
};

/// The topic in stretches, in order, for a reader that prints every paragraph once (the
/// guide): a topic taken in is printed in its own chapter and only pointed to here.
QList<HelpPart> HelpParts(HelpTopic topic);
