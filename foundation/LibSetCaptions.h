// Puts a bank text and a hint on a control chosen by its exact class, so that every
// form's captions come from the text bank when it is created.
#pragma once

#include <QString>

class QObject;

// Sets the text and the hint (tool tip) of a control whose class is exactly one of
// these; a class derived from one of them, and any other class, is left unchanged.
//
//   stands for             Qt class                       what is set
//   menu item              QAction                        text and hint
//   menu item with items   QMenu                          title, and the hint of its menu action
//   button, bit button     QPushButton                    text and hint
//   speed button           QToolButton                    text and hint
//   panel                  TCaptionPanel (Bcompon)        caption and hint
//   label, static text     QLabel, always as plain text   text and hint
//   tab sheet              a plain QWidget that is a      the tab's text and hint
//                          page of a QTabWidget
//   radio button           QRadioButton                   text and hint
//   check box              QCheckBox                      text and hint
//   group box, radio group QGroupBox                      title and hint
//   combo box              QComboBox                      the items, one per line of the text,
//                                                         none selected; and the hint
//   control bar            QToolBar                       the hint only
void SetControlText(QObject *control, const QString &text, const QString &hint);

// SetControlText with an empty hint: it also clears the hint of the classes above.
void SetControlCaption(QObject *control, const QString &text);
