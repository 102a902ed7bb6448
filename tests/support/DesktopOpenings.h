// For tests of real plug-in modules, whose windows, message boxes and desktop requests
// are their own: what they hand to the desktop is recorded, and their message boxes
// are answered as a user would.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>

// Stands for the desktop's opener of files for its lifetime.
class TOpenedDocuments : public QObject
{
    Q_OBJECT

public:
    TOpenedDocuments();
    ~TOpenedDocuments() override;
    QList<QUrl> Opened;

public slots:
    void Open(const QUrl &url);
};

// Runs call and answers every message box that comes up meanwhile with its default
// button; returns them as "caption: text".
QStringList AnsweringBoxes(const std::function<void()> &call);
