/*
 * Builds the administrative settings form. The fee, session and UPI fields show at once. A lower
 * widget holding the bounce charge, conveyance late fee, last fee date and the change-year button
 * sits outside the main layout and is placed by hand below the buttons. load() fills the fields
 * from SchoolSettings for the global session and financial year, and save() writes them back.
 * m_edited records typing since the last load or save, so a change report from DataEvents cannot
 * overwrite unsaved input. A refused save that names a field in the lower part first grows the
 * window until that part shows.
 */
#include "masters/screens/FrmGenAdmn.h"

#include "core/DataEvents.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/AmountBox.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHelpers.h"
#include "masters/SchoolSettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The object name matters: save() looks a refused field up by this name under the lower widget.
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
    // If the global session is not in the list, findText gives -1 and nothing is selected; load()
    // may add it later.
    m_session->setCurrentIndex(m_session->findText(globals().CurrentSession));
    PaintForm(this);
    load();
    connect(m_save, &QPushButton::clicked, this, &FrmGenAdmn::save);
    connect(m_exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(m_changeYear, &QPushButton::clicked, this, &FrmGenAdmn::changeFinancialYear);
    // Every line edit, including those in the lower part, marks the form edited. textEdited is
    // emitted only for user typing, not for setText, so load and save do not set the flag.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        connect(field, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    // activated fires only on a user choice, not on setCurrentIndex from load.
    connect(m_session, &QComboBox::activated, this, [this] { m_edited = true; });
    connect(&DataEvents::instance(), &DataEvents::changed, this, &FrmGenAdmn::dataChanged);
}

void FrmGenAdmn::dataChanged(const QStringList& tables)
{
    // Settings being typed are kept until saved.
    if (!m_edited && tables.contains(QStringLiteral("generaladmn")))
        load();
}

void FrmGenAdmn::buildLayout()
{
    m_appFee = fieldNamed(this, "TxtAppFee");
    m_regFee = fieldNamed(this, "TxtRegFee");
    m_lateFee = fieldNamed(this, "TxtTuitionLateFee");

    m_session = new QComboBox(this);
    m_session->setObjectName(QStringLiteral("TxtSession"));

    // Both parts share one label column, so the lower part lines up when it shows.
    const int labelWidth =
        fontMetrics().horizontalAdvance(QStringLiteral("Charges on Bounce Cheque")) + 8;
    const auto addRow = [this, labelWidth](QFormLayout* form, const char* label, QWidget* field) {
        // Each label is parented to its field's parent, so the lower part's labels live inside
        // m_more and hide with it.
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
    m_upiId = fieldNamed(this, "TxtUpiId");
    m_upiId->setPlaceholderText(QStringLiteral("school@bank, for codes on due notices"));
    m_upiName = fieldNamed(this, "TxtUpiName");
    m_upiName->setPlaceholderText(QStringLiteral("as the bank shows it to payers"));
    addRow(shown, "UPI ID", m_upiId);
    addRow(shown, "Name with UPI ID", m_upiName);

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
    for (QLineEdit* fee : {m_appFee, m_regFee, m_lateFee, m_bounce, m_convLateFee})
        MakeAmountBox(fee);
    m_lastFeeDate = fieldNamed(m_more, "MskLastFeeDate");
    m_lastFeeDate->setInputMask(QStringLiteral("99/99/9999"));
    m_changeYear = new QPushButton(QStringLiteral("Change Financial Year"), m_more);
    m_changeYear->setObjectName(QStringLiteral("Command1"));
    // This layout only arranges m_more's own children. m_more is never added to the outer layout,
    // so its place comes solely from placeLowerPart.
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
    // The minimum width on the first field widens the whole field column of the upper form.
    m_appFee->setMinimumWidth(160);
}

void FrmGenAdmn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The lower part is repositioned after every resize.
    placeLowerPart();
}

void FrmGenAdmn::placeLowerPart()
{
    const QMargins margins = layout()->contentsMargins();
    // Starts below Save with two layout spacings of gap. For example, a Save bottom of 200 and a
    // spacing of 6 put it at 213.
    const int top = m_save->geometry().bottom() + 1 + 2 * layout()->spacing();
    // It spans the layout's inner width and takes its own preferred height.
    m_more->setGeometry(margins.left(), top, width() - margins.left() - margins.right(),
                        m_more->sizeHint().height());
    // Shown whole or not at all: half a field would take the focus unseen.
    m_more->setVisible(m_more->geometry().bottom() + margins.bottom() < height());
}

void FrmGenAdmn::revealLowerPart()
{
    // Enough height for placeLowerPart's visibility test to pass. For example, y 213, hint 120 and
    // bottom margin 9 give 343.
    const int needed =
        m_more->y() + m_more->sizeHint().height() + layout()->contentsMargins().bottom() + 1;
    if (height() < needed) {
        // Inside an MDI subwindow the frame is grown by the shortfall, so the subwindow's
        // decorations keep their size; otherwise the widget itself is resized.
        QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (frame)
            frame->resize(frame->width(), frame->height() + needed - height());
        else
            resize(width(), needed);
    }
    // Placed again straight away rather than only on the next resize event.
    placeLowerPart();
}

void FrmGenAdmn::load()
{
    // Settings are read for the session and financial year held in globals.
    const auto loaded =
        SchoolSettings::loadAdminSettings(globals().CurrentSession, globals().FinancialYear);
    if (!loaded) {
        showRefusal(this, loaded.refusal());
        return;
    }
    const SchoolSettings::AdminSettings& s = *loaded;
    const std::pair<QLineEdit*, QString> values[] = {{m_appFee, s.applicationFee},
                                                     {m_regFee, s.registrationFee},
                                                     {m_lateFee, s.lateFee},
                                                     {m_convLateFee, s.convLateFee},
                                                     {m_bounce, s.bounceCharges}};
    for (const auto& [field, text] : values) {
        // An empty stored value leaves the field's current text in place.
        if (!text.isEmpty())
            field->setText(text);
    }
    if (!s.session.isEmpty()) {
        int at = m_session->findText(s.session);
        // A stored session missing from the list is appended, then selected.
        if (at < 0) {
            m_session->addItem(s.session);
            at = m_session->count() - 1;
        }
        m_session->setCurrentIndex(at);
    }
    if (!s.lastFeeDate.isEmpty())
        m_lastFeeDate->setText(s.lastFeeDate);
    // The UPI fields are always overwritten, even with empty text.
    m_upiId->setText(s.upiId);
    m_upiName->setText(s.upiName);
}

void FrmGenAdmn::save()
{
    // Aggregate initialisation: the order must match the members of SchoolSettings::AdminSettings.
    SchoolSettings::AdminSettings s{
        m_appFee->text(),      m_regFee->text(), m_lateFee->text(),
        m_convLateFee->text(), m_bounce->text(), m_session->currentText(),
        m_lastFeeDate->text(), m_upiId->text(),  m_upiName->text()};
    // Saved under the session held in globals, which can differ from the session just chosen in
    // the combo box.
    const Check refusal = SchoolSettings::saveAdminSettings(s, globals().CurrentSession);
    // A Check that tests false means no refusal.
    if (!refusal) {
        // On success the fields are rewritten from the struct that was handed to the save.
        m_appFee->setText(s.applicationFee);
        m_regFee->setText(s.registrationFee);
        m_lateFee->setText(s.lateFee);
        m_convLateFee->setText(s.convLateFee);
        m_bounce->setText(s.bounceCharges);
        m_upiId->setText(s.upiId);
        m_upiName->setText(s.upiName);
        // The chosen session becomes the global one only after a successful save.
        globals().CurrentSession = s.session;
        m_edited = false;
        return;
    }
    // A refused field of the lower part is brought into sight first.
    if (m_more->findChild<QWidget*>(refusal->field))
        revealLowerPart();
    showRefusal(this, *refusal); // what was typed stays to be mended
}

void FrmGenAdmn::changeFinancialYear()
{
    const QString question =
        QStringLiteral("This operation will change financial year to next and reset all the "
                       "Receipt No with 1\n") +
        QString(27, u' ') + QStringLiteral("Do you want to continue? ");
    if (!Msg::askYesNo(question, QStringLiteral("Confirmation")))
        return;
    const auto year = SchoolSettings::changeFinancialYear(globals().FinancialYear);
    if (!year) {
        showRefusal(this, year.refusal());
        return;
    }
    // The global year changes only when SchoolSettings accepts the change.
    globals().FinancialYear = *year;
}
