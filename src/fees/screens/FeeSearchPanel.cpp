/*
 * Wraps the name finder in a framed panel with Ok and Cancel buttons. Ok, or a number chosen
 * inside the finder, passes the finder's enrolment number to take. take hides the panel and
 * announces the student only when the number is not empty. Cancel just hides the panel. findOnKey
 * sends the screen's find key through the shared student dialog into the same take, so both ways
 * of finding end in one place.
 */
#include "fees/screens/FeeSearchPanel.h"

#include "core/screens/ScreenHelpers.h"
#include "core/screens/StudentFindDialog.h"
#include "fees/screens/UserControl2.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FeeSearchPanel::FeeSearchPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame5"));
    setFrameShape(QFrame::StyledPanel);
    m_finder = Named<UserControl2>(this, QStringLiteral("Enrol"));
    auto* ok = NamedButton(this, QStringLiteral("CmdOk"), QStringLiteral("&Ok"));
    auto* cancel = NamedButton(this, QStringLiteral("CmdCance"), QStringLiteral("Ca&ncel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_finder, 1);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &FeeSearchPanel::choose);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_finder, &UserControl2::enrolNoChosen, this, &FeeSearchPanel::choose);
}

void FeeSearchPanel::open()
{
    QWidget::show();
    m_finder->searchBox()->setFocus();
}

void FeeSearchPanel::choose()
{
    take(m_finder->enrolNo());
}

void FeeSearchPanel::take(const QString& enrolNo)
{
    // Hiding comes first, so the panel closes even when the number is empty and nothing is
    // announced.
    hide();
    if (!enrolNo.isEmpty())
        emit studentChosen(enrolNo);
}

void FeeSearchPanel::findOnKey(QWidget* screen)
{
    StudentFindDialog::onFindKey(screen,
                                 [this, screen] { take(StudentFindDialog::askStudent(screen)); });
}
