#include "app/FrmBkGround.h"

#include "core/screens/ScreenHelpers.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

namespace
{
// Below this height (100 twips) the work area is too small to be worth a picture.
constexpr int SmallestHeight = 7;
} // namespace

FrmBkGround::FrmBkGround(QWidget* workArea) : QWidget(workArea)
{
    setObjectName(QStringLiteral("FrmBkGround"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, PaleGreen);
    setPalette(p);
    // Never takes a click or the focus (a disabled widget would grey its picture).
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setScaledContents(true);
    m_picture->setPixmap(QPixmap(QStringLiteral(":/pictures/background.png")));
    m_picture->hide();
    m_loading = new QLabel(QStringLiteral("LOADING...."), this);
    m_loading->setObjectName(QStringLiteral("Label1"));
    m_loading->move(20, 20);

    workArea->installEventFilter(this);
    fitToWorkArea();
    lower();
}

bool FrmBkGround::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitToWorkArea();
    return QWidget::eventFilter(watched, event);
}

void FrmBkGround::fitToWorkArea()
{
    const auto* area = parentWidget();
    move(0, 0);
    m_picture->hide();
    if (area->height() <= SmallestHeight)
        return;
    resize(area->size());
    m_picture->setGeometry(rect());
    m_picture->show();
    m_loading->hide();
    lower();
}
