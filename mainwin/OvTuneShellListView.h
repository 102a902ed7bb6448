// Keeps the look of a shell list view in the settings: its view style, place and size,
// and whether it lists templates only. As the list's add-item handler it lets through
// only templates while filtered, then asks the handler that was there before.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class TOvTextBank;
class TShellListView;

class TOvTuneShellListView : public QObject
{
    Q_OBJECT

public:
    explicit TOvTuneShellListView(QObject *owner = nullptr,
                                  const QString &name = QStringLiteral("OvTuneShellListView1"));

    TShellListView *ShellListView() const;
    // Takes over the list's add-item handler, keeping the one it had.
    void SetShellListView(TShellListView *list);
    // The settings section; by default the component's name, "." and the list's name.
    QString Section() const;
    void SetSection(const QString &section) { FSection = section; }
    // Only templates are listed; a change reads the folder again.
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool filtered);

    // Applies the kept look (view style 1, 20, 20, 600 by 300, not filtered when
    // missing), then reads the folder again.
    void LoadTunes();
    void SaveTunes();

private:
    QString Key(const char *suffix) const;

    QPointer<TShellListView> FList;
    TOvTextBank *FTextBank;
    QString FSection;
    bool FFiltered = false;
    std::function<void(const QString &name, bool &canAdd)> FChained;
};
