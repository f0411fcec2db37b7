/*
 * Builds the frameless login window and checks a user name and password through UserAccounts. load
 * must run first: it starts the application and shows the school's name when there is one. login
 * then checks the pair. On success it stores the user and school in globals, emits loggedIn with
 * the menu ids to hide and closes. Each refusal counts as a failure. From the fifth in a row, the
 * Login button is disabled for a delay, and a 200 ms timer counts that delay down in the frame's
 * title.
 */
#include "app/FrmLogin.h"

#include "core/Globals.h"
#include "core/Startup.h"
#include "core/UserAccounts.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

FrmLogin::FrmLogin(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmLogin"));
    buildLayout();
    PaintForm(this);
    m_failures = 0;
    connect(m_ok, &QPushButton::clicked, this, &FrmLogin::login);
    connect(m_cancel, &QPushButton::clicked, this, &FrmLogin::endProgram);
    m_tick = new QTimer(this);
    m_tick->setInterval(200);
    connect(m_tick, &QTimer::timeout, this, &FrmLogin::showWaiting);
    // The window, both boxes and both buttons are filtered, so Enter, Escape and leaving a box are
    // handled wherever the focus is.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_user),
                       static_cast<QWidget*>(m_password), static_cast<QWidget*>(m_ok),
                       static_cast<QWidget*>(m_cancel)})
        w->installEventFilter(this);
}

void FrmLogin::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    auto* box = new QFrame(this);
    box->setFrameShape(QFrame::Box); // borderless window: a plain line keeps its edge visible
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);

    m_title = new QLabel(QStringLiteral("Orvanta"), box);
    m_title->setObjectName(QStringLiteral("lblSchool"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    QFont big = m_title->font();
    // The title is 1.6 times the default size, and word wrap lets a long school name break onto
    // more lines.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    m_title->setFont(big);

    m_frame = new QGroupBox(box);
    m_frame->setObjectName(QStringLiteral("Frame2"));
    m_user = new QLineEdit(m_frame);
    m_user->setObjectName(QStringLiteral("txtUserName"));
    m_password = new QLineEdit(m_frame);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* userLabel = new QLabel(QStringLiteral("User Name"), m_frame);
    auto* passwordLabel = new QLabel(QStringLiteral("Password"), m_frame);
    userLabel->setBuddy(m_user);
    passwordLabel->setBuddy(m_password);
    auto* fields = new QGridLayout(m_frame);
    fields->addWidget(userLabel, 0, 0);
    fields->addWidget(m_user, 0, 1);
    fields->addWidget(passwordLabel, 1, 0);
    fields->addWidget(m_password, 1, 1);
    fields->setColumnMinimumWidth(1, 200);
    SelectAllOnEntry(m_user);
    SelectAllOnEntry(m_password);
    // Room for a message from the start, so the window does not grow under the user.
    m_frame->setTitle(QStringLiteral("Password is not correct - please wait 5 second(s)"));
    m_frame->setMinimumHeight(m_frame->sizeHint().height());
    m_frame->setTitle(QString());

    m_ok = new QPushButton(QStringLiteral("&Login"), box);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_cancel = new QPushButton(QStringLiteral("E&xit"), box);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(18, 14, 18, 14);
    inner->addWidget(m_title);
    inner->addWidget(m_frame);
    inner->addLayout(buttons);
}

bool FrmLogin::load(const QStringList& arguments)
{
    // InitApplication returns a reason only when start-up failed; that reason is shown and the
    // caller must not go on.
    if (const auto why = InitApplication(arguments)) {
        Msg::error(*why, QStringLiteral("Error"));
        return false;
    }
    // Whoever logs in sees which school's data this is; a new school has no name yet.
    if (!globals().SchoolName.trimmed().isEmpty())
        m_title->setText(globals().SchoolName.trimmed());
    return true;
}

void FrmLogin::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each time it shows, the window is centred on its screen's available area and the user box
    // takes the focus.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    m_user->setFocus();
}

bool FrmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // Leaving either box turns its text to upper case, the password box included.
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            edit->setText(edit->text().toUpper());
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return or Enter tries to log in and is consumed here, so no watched widget also acts on
        // it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            login();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Escape does what the Exit button does: the window closes and the program ends.
            m_cancel->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmLogin::refuse(QLineEdit* field, const QString& reason)
{
    // The refused box gets the focus with its text selected, so the next try types over it.
    field->setFocus();
    field->selectAll();
    m_frame->setTitle(reason);
    m_reason = reason;
    // Guessing is slowed down: after a few failures in a row every try waits a moment, and
    // the window says so.
    if (++m_failures < TriesBeforeWait)
        return;
    // From the fifth failure in a row, each refusal starts a wait of m_retryDelayMs (5000 unless
    // setRetryDelay changed it), and login ignores tries until showWaiting ends the wait.
    m_waiting = true;
    m_ok->setEnabled(false);
    m_waitEnds.setRemainingTime(m_retryDelayMs);
    // The countdown shows at once rather than after the first 200 ms tick.
    showWaiting();
    m_tick->start();
}

void FrmLogin::showWaiting()
{
    // Once the deadline passes, the timer stops, the button comes back and the title returns to
    // the plain reason.
    if (m_waitEnds.hasExpired()) {
        m_tick->stop();
        m_waiting = false;
        m_ok->setEnabled(true);
        m_frame->setTitle(m_reason);
        return;
    }
    // Remaining milliseconds are rounded up to whole seconds, e.g. 4201 ms shows 5 and 1 ms shows
    // 1, so the count never reads 0 during the wait.
    const qint64 seconds = (m_waitEnds.remainingTime() + 999) / 1000;
    m_frame->setTitle(QStringLiteral("%1 - please wait %2 second(s)").arg(m_reason).arg(seconds));
}

void FrmLogin::login()
{
    // Enter still reaches login while the button is disabled, so tries made during the wait are
    // dropped here.
    if (m_waiting)
        return;
    // check fails only when the answer cannot be read; otherwise it holds one of the three
    // outcomes below.
    const auto check = UserAccounts::checkLogin(m_user->text(), m_password->text());
    if (!check) {
        showRefusal(this, check.refusal()); // an unreadable users table lets nobody in
        return;
    }
    switch (*check) {
    case UserAccounts::LoginCheck::UnknownUser:
        refuse(m_user, QStringLiteral("User name is not correct"));
        return;
    case UserAccounts::LoginCheck::WrongPassword:
        refuse(m_password, QStringLiteral("Password is not correct"));
        return;
    case UserAccounts::LoginCheck::Accepted:
        break;
    }
    // The hidden menu ids and the school values are read before anything is stored, so a failure
    // in either leaves no one logged in.
    const auto hidden = UserAccounts::hiddenMenuIds(m_user->text());
    if (!hidden) {
        showRefusal(this, hidden.refusal()); // unknown rights open nothing
        return;
    }
    const auto school = UserAccounts::schoolValues();
    if (!school) {
        showRefusal(this, school.refusal());
        return;
    }
    // Success resets the failure count; the stored user name is the form UserAccounts::userName
    // gives for what was typed.
    m_failures = 0;
    globals().LoginUser = UserAccounts::userName(m_user->text());
    globals().SchoolName = school->name;
    globals().SchoolCity = school->city;
    // loggedIn is emitted before close, so its receiver runs while this window still exists.
    emit loggedIn(*hidden);
    close();
}

void FrmLogin::endProgram()
{
    // The window closes, then the event loop is told to end with code 0.
    close();
    QCoreApplication::exit(0);
}
