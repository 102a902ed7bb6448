// The drivers help dialog of the database import: where to find drivers on the web.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class Tado_bde_ : public QDialog
{
    Q_OBJECT

public:
    explicit Tado_bde_(QWidget *owner = nullptr);

    // The page of "Перейти": the "OldTunes" setting "DriversPage"; an address that is
    // not of the web (http, https) counts as none.
    static QString DriversPage();

    QLabel *LabelPage;
    QPushButton *Button1;
    QPushButton *Button2;

    void Button1Click();
};
