#include "masters/screens/FrmGenAdmn.h"

#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ScreenData.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHelpers.h"
#include "masters/SchoolSettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Fee boxes take digits only; editing keys (Backspace, arrows, Delete) still work.
class DigitsOnly : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit() &&
                !(key->modifiers() & Qt::ControlModifier))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

QLineEdit* fieldNamed(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

FrmGenAdmn::FrmGenAdmn(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmGenAdmn"));
    setWindowTitle(QStringLiteral("Administrative Details"));
    buildLayout();
    FillSessions(m_session);
    m_session->setCurrentIndex(m_session->findText(globals().CurrentSession));
    PaintForm(this);
    load();
    connect(m_save, &QPushButton::clicked, this, &FrmGenAdmn::save);
    connect(m_exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(m_changeYear, &QPushButton::clicked, this, &FrmGenAdmn::changeFinancialYear);
}

void FrmGenAdmn::buildLayout()
{
    m_appFee = fieldNamed(this, "TxtAppFee");
    m_regFee = fieldNamed(this, "TxtRegFee");
    m_lateFee = fieldNamed(this, "TxtTuitionLateFee");
    for (QLineEdit* fee : {m_appFee, m_regFee, m_lateFee})
        fee->installEventFilter(new DigitsOnly(fee));
    m_session = new QComboBox(this);
    m_session->setObjectName(QStringLiteral("TxtSession"));

    // Both parts share one label column, so the lower part lines up when it shows.
    const int labelWidth =
        fontMetrics().horizontalAdvance(QStringLiteral("Charges on Bounce Cheque")) + 8;
    const auto addRow = [this, labelWidth](QFormLayout* form, const char* label, QWidget* field) {
        auto* text = new QLabel(QString::fromLatin1(label), field->parentWidget());
        text->setMinimumWidth(labelWidth);
        text->setBuddy(field);
        form->addRow(text, field);
    };
    auto* shown = new QFormLayout;
    addRow(shown, "Application Fee", m_appFee);
    addRow(shown, "Registration Fee", m_regFee);
    addRow(shown, "Late Fee per Day", m_lateFee);
    addRow(shown, "Current Session", m_session);

    m_save = new QPushButton(QStringLiteral("&Save"), this);
    m_save->setObjectName(QStringLiteral("CmdSave"));
    m_exit = new QPushButton(QStringLiteral("E&xit"), this);
    m_exit->setObjectName(QStringLiteral("CmdExit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_exit);

    // Loaded and saved with the others, but below the part the screen opens with: it shows
    // only when the window is made tall enough for all of it (see resizeEvent).
    m_more = new QWidget(this);
    m_more->setObjectName(QStringLiteral("HiddenSettings"));
    m_bounce = fieldNamed(m_more, "TxtBounceCharge");
    m_convLateFee = fieldNamed(m_more, "TxtConvLateFee");
    m_lastFeeDate = fieldNamed(m_more, "MskLastFeeDate");
    m_lastFeeDate->setInputMask(QStringLiteral("99/99/9999"));
    m_changeYear = new QPushButton(QStringLiteral("Change Financial Year"), m_more);
    m_changeYear->setObjectName(QStringLiteral("Command1"));
    auto* more = new QFormLayout(m_more);
    more->setContentsMargins(0, 0, 0, 0);
    addRow(more, "Charges on Bounce Cheque", m_bounce);
    addRow(more, "Late Fee on Conveyance", m_convLateFee);
    addRow(more, "Last Fee Deposit Date", m_lastFeeDate);
    more->addRow(QString(), m_changeYear);
    m_more->hide();

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(shown);
    outer->addLayout(buttons);
    outer->addStretch();
    m_appFee->setMinimumWidth(160);
}

void FrmGenAdmn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeLowerPart();
}

void FrmGenAdmn::placeLowerPart()
{
    const QMargins margins = layout()->contentsMargins();
    const int top = m_save->geometry().bottom() + 1 + 2 * layout()->spacing();
    m_more->setGeometry(margins.left(), top, width() - margins.left() - margins.right(),
                        m_more->sizeHint().height());
    // Shown whole or not at all: half a field would take the focus unseen.
    m_more->setVisible(m_more->geometry().bottom() + margins.bottom() < height());
}

void FrmGenAdmn::revealLowerPart()
{
    const int needed =
        m_more->y() + m_more->sizeHint().height() + layout()->contentsMargins().bottom() + 1;
    if (height() < needed) {
        QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (frame)
            frame->resize(frame->width(), frame->height() + needed - height());
        else
            resize(width(), needed);
    }
    placeLowerPart();
}

void FrmGenAdmn::load()
{
    const SchoolSettings::AdminSettings s = SchoolSettings::loadAdminSettings();
    const std::pair<QLineEdit*, QString> values[] = {{m_appFee, s.applicationFee},
                                                     {m_regFee, s.registrationFee},
                                                     {m_lateFee, s.lateFee},
                                                     {m_convLateFee, s.convLateFee},
                                                     {m_bounce, s.bounceCharges}};
    for (const auto& [field, text] : values) {
        if (!text.isEmpty())
            field->setText(text);
    }
    if (!s.session.isEmpty()) {
        int at = m_session->findText(s.session);
        if (at < 0) {
            m_session->addItem(s.session);
            at = m_session->count() - 1;
        }
        m_session->setCurrentIndex(at);
    }
    if (!s.lastFeeDate.isEmpty())
        m_lastFeeDate->setText(s.lastFeeDate);
}

void FrmGenAdmn::save()
{
    SchoolSettings::AdminSettings s{
        m_appFee->text(), m_regFee->text(),         m_lateFee->text(),    m_convLateFee->text(),
        m_bounce->text(), m_session->currentText(), m_lastFeeDate->text()};
    const auto refusal = SchoolSettings::saveAdminSettings(s);
    m_appFee->setText(s.applicationFee);
    m_regFee->setText(s.registrationFee);
    m_lateFee->setText(s.lateFee);
    m_convLateFee->setText(s.convLateFee);
    m_bounce->setText(s.bounceCharges);
    if (!refusal)
        return;
    Msg::box(refusal->message, QStringLiteral("Invalid Data"), Msg::Icon::Critical);
    using F = SchoolSettings::AdminField;
    // A refused field of the lower part is brought into sight first.
    if (refusal->field == F::ConvLateFee || refusal->field == F::BounceCharges)
        revealLowerPart();
    switch (refusal->field) {
    case F::ApplicationFee:
        m_appFee->setFocus();
        break;
    case F::RegistrationFee:
        m_regFee->setFocus();
        break;
    case F::LateFee:
        m_lateFee->setFocus();
        break;
    case F::ConvLateFee:
        m_convLateFee->setFocus();
        break;
    case F::BounceCharges:
        m_bounce->setFocus();
        break;
    case F::Session:
        break;
    }
}

void FrmGenAdmn::changeFinancialYear()
{
    const QString question =
        QStringLiteral("This operation will change financial year to next and reset all the "
                       "Receipt No with 1\n") +
        QString(27, u' ') + QStringLiteral("Do you want to continue? ");
    if (!Msg::askYesNo(question, QStringLiteral("Confirmation")))
        return;
    SchoolSettings::changeFinancialYear();
}
