/*
 * A modal dialog around `StudentFindBox` with one accept button per choice. `choose` records the
 * student and the choice name, then accepts. Enter or a double click in the box uses the first
 * choice. The static helpers serve screens. `askStudent` runs the dialog with a single "Open"
 * choice. `onFindKey` attaches a Ctrl+F filter to the screen. `withFindButton` puts a "Find..."
 * button beside a screen's student box and routes both triggers to the same ask.
 */
#include "core/screens/StudentFindDialog.h"

#include "core/screens/ScreenHelpers.h"
#include "core/screens/StudentFindBox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

// Claims Ctrl+F for its screen before the main window's shortcut sees it, and runs the
// screen's find.
class FindKey : public QObject
{
public:
    // A child of the screen, so it lives and dies with it.
    FindKey(QWidget* screen, std::function<void()> find) : QObject(screen), m_find(std::move(find))
    {
        screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const auto type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Only plain Ctrl+F; Ctrl+Shift+F and the like pass on.
        if (key->key() != Qt::Key_F || key->modifiers() != Qt::ControlModifier)
            return false;
        // Accepting the ShortcutOverride keeps the key from being taken as a shortcut elsewhere.
        key->accept();
        // The key itself may never reach the screen (a list box takes it as typing), so the
        // claim runs the find, once the key has been delivered.
        // One press may be offered twice; one find.
        if (type == QEvent::ShortcutOverride && !m_pending) {
            m_pending = true;
            // Queued with zero delay, so the find runs after the current event's delivery ends.
            // `m_pending` stays set until the find returns, including a modal ask, so claims
            // meanwhile start no second find.
            QTimer::singleShot(0, this, [this] {
                m_find();
                m_pending = false;
            });
        }
        return true;
    }

private:
    std::function<void()> m_find;
    bool m_pending = false;
};

} // namespace

StudentFindDialog::StudentFindDialog(const QList<Choice>& choices, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFindStudent"));
    setWindowTitle(QStringLiteral("Find a Student"));
    m_box = new StudentFindBox(this);
    auto* buttons = new QDialogButtonBox(this);
    for (const Choice& c : choices) {
        QPushButton* button = NamedButton(this, c.name, c.caption);
        buttons->addButton(button, QDialogButtonBox::AcceptRole);
        // Clicked with no row marked, `choose` ignores it and the dialog stays open.
        connect(button, &QPushButton::clicked, this,
                [this, name = c.name] { choose(name, m_box->markedEnrolNo()); });
    }
    QPushButton* cancel = NamedButton(this, QStringLiteral("CmdCancel"), QStringLiteral("&Cancel"));
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter on a student is the first choice.
    const QString first = choices.isEmpty() ? QString() : choices.first().name;
    connect(m_box, &StudentFindBox::studentChosen, this,
            [this, first](const QString& enrolNo) { choose(first, enrolNo); });
    // No button becomes default on focus, so Enter clicks no button. Choosing by Enter goes only
    // through `studentChosen`.
    for (QPushButton* b : buttons->findChildren<QPushButton*>())
        b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_box, 1);
    layout->addWidget(buttons);
    PaintForm(this);
    resize(620, 420);
    m_box->setFocus();
}

void StudentFindDialog::choose(const QString& choice, const QString& enrolNo)
{
    // An empty number never closes the dialog.
    if (enrolNo.isEmpty())
        return;
    m_enrolNo = enrolNo;
    m_choice = choice;
    accept();
}

QString StudentFindDialog::askStudent(QWidget* screen)
{
    StudentFindDialog dialog({{QStringLiteral("CmdOpen"), QStringLiteral("&Open")}}, screen);
    // Cancel, Escape or closing the window gives an empty string.
    return dialog.exec() == QDialog::Accepted ? dialog.enrolNo() : QString();
}

void StudentFindDialog::onFindKey(QWidget* screen, std::function<void()> find)
{
    new FindKey(screen, std::move(find));
}

QWidget* StudentFindDialog::withFindButton(QWidget* screen, QWidget* box,
                                           std::function<void(const QString&)> chosen)
{
    auto* holder = new QWidget(screen);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(box, 1);
    QPushButton* find =
        NamedButton(holder, QStringLiteral("CmdFindStudent"), QStringLiteral("Find..."));
    find->setToolTip(QStringLiteral("Find a student by name, parent, phone or number (Ctrl+F)"));
    // Tab skips the button; it is reached by click or Ctrl+F.
    find->setFocusPolicy(Qt::NoFocus);
    row->addWidget(find);
    // The button and Ctrl+F share one action; when the user gives up, `chosen` is not called.
    const auto ask = [screen, chosen = std::move(chosen)] {
        const QString enrolNo = askStudent(screen);
        if (!enrolNo.isEmpty())
            chosen(enrolNo);
    };
    connect(find, &QPushButton::clicked, screen, ask);
    onFindKey(screen, ask);
    return holder;
}
