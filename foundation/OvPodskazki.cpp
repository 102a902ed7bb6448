/*
 * Builds a column of headings and clickable hint labels under a title bar, and turns clicks into
 * signals. Hint() records in FClicks the signal a label stands for and puts the pane's event
 * filter on the label; eventFilter() looks the label up on a left-button release and emits that
 * signal with the label as sender. The close button and ToggleVisible() both go through
 * SetShown(), so that opVisible follows the change.
 */
#include "foundation/OvPodskazki.h"

#include "foundation/Bcompon.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TOvPodskazki::TOvPodskazki(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    setMinimumWidth(160);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::white);
    setPalette(colors);
    // The white Window colour is painted only when the widget fills its own background.
    setAutoFillBackground(true);

    PanelTitle = new TCaptionPanel(this);
    PanelTitle->SetAlignment(Qt::AlignLeft);
    PanelTitle->SetColor(QColor(0, 0, 128));
    QPalette titleColors = PanelTitle->palette();
    titleColors.setColor(QPalette::WindowText, Qt::white);
    PanelTitle->setPalette(titleColors);
    QFont titleFont = PanelTitle->font();
    titleFont.setBold(true);
    PanelTitle->setFont(titleFont);
    // As high as its font asks, so that a large font is not cut off.
    PanelTitle->setFixedHeight(std::max(26, QFontMetrics(titleFont).height() + 10));
    SetControlText(PanelTitle, u' ' + TxtHints(), TxtPointAtHintAndClick());
    SBClose = new QToolButton(PanelTitle);
    SBClose->setAutoRaise(true);
    QPalette closeColors = SBClose->palette();
    closeColors.setColor(QPalette::ButtonText, Qt::white);
    SBClose->setPalette(closeColors);
    SBClose->setFont(titleFont);
    SetControlText(SBClose, QStringLiteral("X"), TxtClose());
    connect(SBClose, &QToolButton::clicked, this, [this] { SetShown(false); });
    auto *titleRow = new QHBoxLayout(PanelTitle);
    titleRow->setContentsMargins(0, 1, 1, 1);
    titleRow->addStretch();
    titleRow->addWidget(SBClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(PanelTitle);
    // What does not fit the pane scrolls.
    QVBoxLayout *content = nullptr;
    // TextScrollArea() sets content, so nothing can be added to it before this call. Stretch 1
    // gives the scroll area the height the title leaves.
    layout->addWidget(TextScrollArea(this, content), 1);
    content->setContentsMargins(8, 4, 8, 8);
    content->setSpacing(4);

    const QString first = QStringLiteral("1) ");
    const QString second = QStringLiteral("2) ");
    content->addWidget(LabelZG1 = Heading(TxtTemplateCreateEdit()));
    content->addWidget(LViborShablona1 = Hint(first + TxtChoosePriceTagTemplate(), &TOvPodskazki::opViborShablona));
    content->addWidget(LCreateShablon = Hint(second + TxtCreateOrEditPriceTag(), &TOvPodskazki::opCreateShablon));
    content->addWidget(LabelZG2 = Heading(TxtChooseTemplateAndPrint()));
    // Raises the same signal as LViborShablona1; a receiver can tell the two apart by the sender.
    content->addWidget(LViborShablona2 = Hint(first + TxtChoosePriceTagTemplate(), &TOvPodskazki::opViborShablona));
    content->addWidget(LViborTovara = Hint(second + TxtChooseTagsToPrintHint(), &TOvPodskazki::opViborTovara));
    content->addWidget(LPrint = Hint(QStringLiteral("3) ") + TxtPressPrintOutButton(), &TOvPodskazki::opPrint));
    content->addWidget(LabelZG3 = Heading(TxtImportFromExcelTables()));
    content->addWidget(LImportExcel = Hint(first + TxtRunDataImportCommand(), &TOvPodskazki::opImportExcel));
    content->addWidget(LabelZG4 = Heading(TxtPriceListExport()));
    content->addWidget(LPrice = Hint(first + TxtRunDataPriceListCommand(), &TOvPodskazki::opPrice));
    content->addWidget(LabelZG5 = Heading(TxtWorkingWithFolders()));
    content->addWidget(Lpapki = Hint(first + TxtFoldersRightClickHint(), &TOvPodskazki::opPapki));
    content->addWidget(LMoveToPapka = Hint(second + TxtDragRowToFolderHint(), &TOvPodskazki::opMoveToPapka));
    // Takes up spare height, so that the hints stay together at the top.
    content->addStretch();

    // Hidden directly and not through SetShown(), so construction raises no opVisible.
    hide();
}

QSize TOvPodskazki::sizeHint() const
{
    return QSize(276, QFrame::sizeHint().height());
}

QLabel *TOvPodskazki::Heading(const QString &text)
{
    auto *label = new QLabel(this);
    SetControlCaption(label, text);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setContentsMargins(0, 8, 0, 0);
    return label;
}

QLabel *TOvPodskazki::Hint(const QString &text, void (TOvPodskazki::*raise)(QObject *))
{
    auto *label = new QLabel(this);
    SetControlText(label, text, TxtPress());
    label->setWordWrap(true);
    label->setCursor(Qt::PointingHandCursor);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, QColor(0, 0, 192));
    label->setPalette(colors);
    label->installEventFilter(this);
    FClicks.insert(label, raise);
    return label;
}

bool TOvPodskazki::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *label = static_cast<QLabel *>(watched);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto click = FClicks.constFind(label);
        // Qt sends the release to the label that was pressed even when the pointer has left it;
        // the rect test lets the user drop a click by moving away.
        if (click != FClicks.constEnd() && mouse->button() == Qt::LeftButton &&
            label->rect().contains(mouse->position().toPoint()))
            emit(this->*click.value())(label);
    }
    return QFrame::eventFilter(watched, event);
}

void TOvPodskazki::ToggleVisible()
{
    // isHidden() is the pane's own state; isVisible() would also be false while the parent window
    // is hidden, and the toggle would then show a pane already switched on.
    SetShown(isHidden());
}

void TOvPodskazki::SetShown(bool shown)
{
    // Changed before the signal, so receivers find the new state. opVisible is raised even when
    // the pane was already in the wanted state.
    setVisible(shown);
    emit opVisible(this, shown);
}
