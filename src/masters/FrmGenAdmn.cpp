/*
 * A widget screen for the fee settings and the current session, which it loads from and saves
 * through SchoolSettings. The constructor builds the widgets, fills and selects the session box,
 * then load puts the stored values in. save sends every box's text, writes the normalised fee
 * texts back into the boxes, and on a refusal shows its message and focuses the box it names.
 * Bounce charge, conveyance late fee, last fee date and the financial-year button sit in a panel
 * that stays hidden but is still loaded and saved with the rest.
 */
#include "masters/FrmGenAdmn.h"

#include "core/Globals.h"
#include "core/Messages.h"
#include "core/ScreenHelpers.h"
#include "core/ValueHelpers.h"
#include "masters/SchoolSettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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
    // Swallows a key press whose first character is printable and not a digit, unless Ctrl is
    // held. This lets Ctrl+C and Ctrl+V through. Keys with empty text, such as arrows or
    // Backspace, pass untouched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit() &&
                !(key->modifiers() & Qt::ControlModifier))
                return true;
        }
        // Any event not swallowed goes on to the line edit as usual.
        return QObject::eventFilter(watched, event);
    }
};

// The object name matches the field names SchoolSettings puts in its refusals, such as TxtAppFee.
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
    // The session box is first set to the global current session. load may then select the stored
    // session instead.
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
    // Each filter is parented to its box, so it is destroyed with the box.
    for (QLineEdit* fee : {m_appFee, m_regFee, m_lateFee})
        fee->installEventFilter(new DigitsOnly(fee));
    m_session = new QComboBox(this);
    m_session->setObjectName(QStringLiteral("TxtSession"));

    auto* shown = new QFormLayout;
    shown->addRow(QStringLiteral("Application Fee"), m_appFee);
    shown->addRow(QStringLiteral("Registration Fee"), m_regFee);
    shown->addRow(QStringLiteral("Late Fee per Day"), m_lateFee);
    shown->addRow(QStringLiteral("Current Session"), m_session);

    m_save = new QPushButton(QStringLiteral("&Save"), this);
    m_save->setObjectName(QStringLiteral("CmdSave"));
    m_exit = new QPushButton(QStringLiteral("E&xit"), this);
    m_exit->setObjectName(QStringLiteral("CmdExit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_exit);

    // Kept and saved with the others, out of the user's sight.
    auto* hidden = new QWidget(this);
    hidden->setObjectName(QStringLiteral("HiddenSettings"));
    m_bounce = fieldNamed(hidden, "TxtBounceCharge");
    m_convLateFee = fieldNamed(hidden, "TxtConvLateFee");
    m_lastFeeDate = fieldNamed(hidden, "MskLastFeeDate");
    // With this mask a blank box reads back as "//". SchoolSettings treats that as no date.
    m_lastFeeDate->setInputMask(QStringLiteral("99/99/9999"));
    m_changeYear = new QPushButton(QStringLiteral("Change Financial Year"), hidden);
    m_changeYear->setObjectName(QStringLiteral("Command1"));
    auto* more = new QFormLayout(hidden);
    more->setContentsMargins(0, 0, 0, 0);
    more->addRow(QStringLiteral("Charges on Bounce Cheque"), m_bounce);
    more->addRow(QStringLiteral("Late Fee on Conveyance"), m_convLateFee);
    more->addRow(QStringLiteral("Last Fee Deposit Date"), m_lastFeeDate);
    more->addRow(m_changeYear);
    // The hidden panel stays in the layout, so its fields exist for load and save.
    hidden->hide();

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(shown);
    outer->addLayout(buttons);
    outer->addWidget(hidden);
    outer->addStretch();
    m_appFee->setMinimumWidth(160);
}

// Only non-empty stored values overwrite a box, so a null column leaves it as built. A stored
// session missing from the filled list is appended and selected, so it still shows.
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
    // The initialiser order must follow AdminSettings' field order: five fees, then session, then
    // last fee date.
    SchoolSettings::AdminSettings s{
        m_appFee->text(), m_regFee->text(),         m_lateFee->text(),    m_convLateFee->text(),
        m_bounce->text(), m_session->currentText(), m_lastFeeDate->text()};
    const auto refusal = SchoolSettings::saveAdminSettings(s);
    // The boxes are refilled even on refusal. Boxes checked before the failing one already hold
    // normalised text, so an empty fee box now shows "0".
    m_appFee->setText(s.applicationFee);
    m_regFee->setText(s.registrationFee);
    m_lateFee->setText(s.lateFee);
    m_convLateFee->setText(s.convLateFee);
    m_bounce->setText(s.bounceCharges);
    if (!refusal)
        return;
    Msg::box(refusal->message, QStringLiteral("Invalid Data"), Msg::Icon::Critical);
    using F = SchoolSettings::AdminField;
    // Focus moves to the box the refusal names. A session refusal moves no focus.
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

// Nothing changes unless the user answers yes.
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
