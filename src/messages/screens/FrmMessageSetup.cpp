/*
 * A settings screen for the mail server, the SMS gateway address, the receipt policy and three
 * message texts, stored through MessageSetup, plus the two secrets stored through Secrets. load()
 * fills the boxes from MessageSetup::read() and runs again whenever a data change names the
 * msgsetup table. typed() gathers the boxes back into a Setup for save(). The secret boxes always
 * start empty and a label says whether a secret is kept. save() stores a secret only when its box
 * holds text, so an empty box leaves the kept secret alone.
 */
#include "messages/screens/FrmMessageSetup.h"

#include "core/DataEvents.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "messages/Secrets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

const QString Title = QStringLiteral("Messages Setup");

QString keptText(Secrets::Kind kind)
{
    // The variable is checked first because Secrets::read prefers it over the file, so the label
    // names what is actually used.
    if (!qEnvironmentVariableIsEmpty(qPrintable(Secrets::variable(kind))))
        return QStringLiteral("Given by %1 on this PC").arg(Secrets::variable(kind));
    // A file that others may read is refused by read(), so it shows as none kept.
    return Secrets::isKept(kind) ? QStringLiteral("Kept on this PC")
                                 : QStringLiteral("None kept on this PC");
}

QLineEdit* secretBox(QWidget* parent, const QString& name)
{
    auto* box = TextBox(parent, name);
    // The typed text is hidden, and the placeholder tells the user that an empty box keeps the
    // current secret.
    box->setEchoMode(QLineEdit::Password);
    box->setPlaceholderText(QStringLiteral("unchanged"));
    return box;
}

} // namespace

FrmMessageSetup::FrmMessageSetup(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmMessageSetup"));
    setWindowTitle(Title);

    m_host = TextBox(this, QStringLiteral("TxtMailHost"));
    m_port = Named<QSpinBox>(this, QStringLiteral("TxtMailPort"));
    // The range of TCP port numbers, with 0 left out.
    m_port->setRange(1, 65535);
    m_tls = new QCheckBox(QStringLiteral("&TLS"), this);
    m_tls->setObjectName(QStringLiteral("ChkTls"));
    m_user = TextBox(this, QStringLiteral("TxtMailUser"));
    m_from = TextBox(this, QStringLiteral("TxtMailFrom"));
    m_password = secretBox(this, QStringLiteral("TxtMailPassword"));
    m_passwordKept = ValueLabel(this, QStringLiteral("LblPasswordKept"), 200);
    m_smsUrl = TextBox(this, QStringLiteral("TxtSmsUrl"));
    m_smsUrl->setPlaceholderText(
        QStringLiteral("https://gateway.example/send?to={phone}&text={text}&key={key}"));
    m_key = secretBox(this, QStringLiteral("TxtSmsKey"));
    m_keyKept = ValueLabel(this, QStringLiteral("LblKeyKept"), 200);
    m_receipts = Named<QComboBox>(this, QStringLiteral("CmbReceipts"));
    // Each item carries its enum value as data. load() finds it with findData and typed() casts it
    // back, so the order of the items does not matter.
    m_receipts->addItem(QStringLiteral("Ask after each deposit"), int(MessageSetup::Receipts::Ask));
    m_receipts->addItem(QStringLiteral("Always send"), int(MessageSetup::Receipts::Always));
    m_receipts->addItem(QStringLiteral("Never send"), int(MessageSetup::Receipts::Never));
    m_receiptText = TextBox(this, QStringLiteral("TxtReceiptText"), MessageSetup::TextLimit);
    m_absenceText = TextBox(this, QStringLiteral("TxtAbsenceText"), MessageSetup::TextLimit);
    m_dueText = TextBox(this, QStringLiteral("TxtDueText"), MessageSetup::TextLimit);
    auto* saveButton = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* mail = new QGroupBox(QStringLiteral("E-mail"), this);
    mail->setLayout(FieldGrid(mail,
                              {{QStringLiteral("Mail Server"), m_host},
                               {QStringLiteral("Port"), m_port},
                               {QString(), m_tls},
                               {QStringLiteral("User"), m_user},
                               {QStringLiteral("Password"), m_password},
                               {QString(), m_passwordKept},
                               {QStringLiteral("From Address"), m_from, 2}},
                              3));
    auto* sms = new QGroupBox(QStringLiteral("SMS"), this);
    sms->setLayout(FieldGrid(sms,
                             {{QStringLiteral("Gateway Address"), m_smsUrl, 3},
                              {QStringLiteral("Key"), m_key},
                              {QString(), m_keyKept}},
                             2));
    auto* texts = new QGroupBox(QStringLiteral("Texts (at most 160 characters each)"), this);
    texts->setLayout(FieldGrid(texts,
                               {{QStringLiteral("Receipt"), m_receiptText},
                                {QStringLiteral("Absence"), m_absenceText},
                                {QStringLiteral("Due Reminder"), m_dueText},
                                {QStringLiteral("Receipts to Parents"), m_receipts}},
                               1));
    // This label is only a hint to the user; nothing on this screen checks the texts for these
    // words.
    auto* words =
        new QLabel(QStringLiteral("The texts may use {name}, {class}, {date}, {amount}, {no}, "
                                  "{installment}, {lastdate} and {school}."),
                   this);
    words->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mail);
    layout->addWidget(sms);
    layout->addWidget(texts);
    layout->addWidget(words);
    layout->addStretch();
    layout->addLayout(ButtonRow({saveButton, exit}));

    connect(saveButton, &QPushButton::clicked, this, &FrmMessageSetup::save);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    // A reload discards any edits not yet saved and, through showKept, empties the secret boxes;
    // this is why save() reads them first.
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(QStringLiteral("msgsetup")))
            load();
    });
    ScreenHabits::install(this, ScreenHabits::EnterAsTab);

    PaintForm(this);
    resize(760, 560);
    load();
    m_host->setFocus();
}

void FrmMessageSetup::load()
{
    const auto setup = MessageSetup::read();
    // On a refusal the boxes keep what they held before, and the kept labels are not refreshed.
    if (!setup) {
        showRefusal(this, setup.refusal());
        return;
    }
    const MessageSetup::Setup& s = *setup;
    m_host->setText(s.mail.host);
    m_port->setValue(s.mail.port);
    m_tls->setChecked(s.mail.tls);
    m_user->setText(s.mail.user);
    m_from->setText(s.mail.from);
    m_smsUrl->setText(s.smsUrl);
    // findData gives -1 for a value that no item carries; max turns that into the first item, "Ask
    // after each deposit".
    m_receipts->setCurrentIndex(std::max(0, m_receipts->findData(int(s.receipts))));
    m_receiptText->setText(s.receiptText);
    m_absenceText->setText(s.absenceText);
    m_dueText->setText(s.dueText);
    showKept();
}

void FrmMessageSetup::showKept()
{
    // The boxes are always emptied, so a stored secret is never shown back.
    m_password->clear();
    m_key->clear();
    m_passwordKept->setText(keptText(Secrets::Kind::MailPassword));
    m_keyKept->setText(keptText(Secrets::Kind::SmsKey));
}

MessageSetup::Setup FrmMessageSetup::typed() const
{
    MessageSetup::Setup s;
    // The order must follow the mail fields: host, port, tls, user, from. Only the host is
    // trimmed; user and from are taken exactly as typed.
    s.mail = {m_host->text().trimmed(), m_port->value(), m_tls->isChecked(), m_user->text(),
              m_from->text()};
    s.smsUrl = m_smsUrl->text().trimmed();
    s.receipts = MessageSetup::Receipts(m_receipts->currentData().toInt());
    s.receiptText = m_receiptText->text();
    s.absenceText = m_absenceText->text();
    s.dueText = m_dueText->text();
    return s;
}

void FrmMessageSetup::save()
{
    // Taken before the save: the reload that follows it empties the boxes.
    const QString password = m_password->text();
    const QString key = m_key->text();
    // The setup is saved first; if it is refused, neither secret is stored.
    if (!passed(this, MessageSetup::save(typed())))
        return;
    // An empty box is skipped, so this screen never passes an empty value to store() and never
    // removes a kept file.
    if (!password.isEmpty() && !passed(this, Secrets::store(Secrets::Kind::MailPassword, password)))
        return;
    // If storing the key is refused, the password already stored stays stored.
    if (!key.isEmpty() && !passed(this, Secrets::store(Secrets::Kind::SmsKey, key)))
        return;
    // Refreshes both labels and empties the boxes, whether or not a reload has already done so.
    showKept();
    Msg::box(QStringLiteral("The messages setup is saved."), Title, Msg::Icon::Information);
}
