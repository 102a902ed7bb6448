// For tests of how forms lay out their texts: the application's font at a given size
// for the lifetime of the object, the font before it afterwards.
#pragma once

#include <QApplication>
#include <QFont>

class TApplicationFont
{
public:
    // 0 keeps the size the application has.
    explicit TApplicationFont(int points)
        : FBefore(QApplication::font())
    {
        QFont font = FBefore;
        if (points > 0)
            font.setPointSize(points);
        QApplication::setFont(font);
    }
    ~TApplicationFont() { QApplication::setFont(FBefore); }
    TApplicationFont(const TApplicationFont &) = delete;
    TApplicationFont &operator=(const TApplicationFont &) = delete;

private:
    QFont FBefore;
};
