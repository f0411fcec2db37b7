/*
 * Sets how many installments a session has and each one's name and due date. loadSession() reads
 * the stored rows through FeeInstallments::load, and disables the count once class fees exist.
 * showRows() rebuilds a name box and a date box for each row. generateRows() asks
 * FeeInstallments::generate for rows from the count, the first date and the ids already shown.
 * save() sends the typed rows and then reloads, so the screen shows what was stored.
 */
#include "fees/screens/FrmFeeBreakup.h"

#include "core/DataEvents.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "fees/screens/FeeWidgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

FrmFeeBreakup::FrmFeeBreakup(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFeeBreakup"));
    setWindowTitle(QStringLiteral("Fee Installments"));

    m_session = FeeWidgets::sessionList(this, QStringLiteral("CmbYear"));
    m_count = new QLineEdit(this);
    m_count->setObjectName(QStringLiteral("TxtNo"));
    m_count->setMaximumWidth(60);
    // The count takes at most two digits, so it is empty or from 0 to 99.
    m_count->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), m_count));
    m_first = FeeWidgets::dateBox(this, QStringLiteral("FirstInstall"));
    auto* generate =
        NamedButton(this, QStringLiteral("CmdGen"), QStringLiteral("Generate Installment"));
    auto* saveButton = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save "));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Session"), this), 0, 0);
    top->addWidget(m_session, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("No. of Installments"), this), 1, 0);
    top->addWidget(m_count, 1, 1, Qt::AlignLeft);
    top->addWidget(new QLabel(QStringLiteral("First Installment"), this), 2, 0);
    top->addWidget(m_first, 2, 1);
    top->addWidget(generate, 2, 2);
    top->setColumnStretch(3, 1);

    const FeeWidgets::RowsArea installments =
        FeeWidgets::rowsArea(this, QStringLiteral("FrameInstall"),
                             {QStringLiteral("Installment"), QStringLiteral("Due Date")});
    m_rowsLayout = installments.rows;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(installments.area, 1);
    layout->addLayout(ButtonRow({saveButton, exit}));

    connect(m_session, &QComboBox::activated, this, &FrmFeeBreakup::loadSession);
    connect(generate, &QPushButton::clicked, this, &FrmFeeBreakup::generateRows);
    connect(saveButton, &QPushButton::clicked, this, &FrmFeeBreakup::save);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        // Class fees allotted elsewhere lock the number of installments; the rows typed stay.
        if (!t.contains(QStringLiteral("classfee")))
            return;
        // A failed load here is ignored and leaves the count as it was.
        if (const auto s = FeeInstallments::load(m_session->currentText()))
            m_count->setEnabled(!s->countLocked);
    });
    ScreenHabits::install(this, ScreenHabits::EnterAsTab | ScreenHabits::SelectOnEntry);

    PaintForm(this);
    loadSession();
    resize(560, 520);
}

void FrmFeeBreakup::loadSession()
{
    const auto s = FeeInstallments::load(m_session->currentText());
    if (!s) {
        showRefusal(this, s.refusal());
        return;
    }
    m_count->setText(QString::number(s->rows.size()));
    m_count->setEnabled(!s->countLocked);
    m_count->setToolTip(s->countLocked ? QStringLiteral("Class fees are allotted for this "
                                                        "session: the number of installments "
                                                        "cannot change")
                                       : QString());
    // A session with no installments shows one blank row with id 0, due on the first-installment
    // date.
    showRows(s->rows.isEmpty() ? QList<FeeInstallments::Installment>{{0, {}, m_first->date()}}
                               : s->rows);
    // The first-installment date follows the first stored row's due date when that date is valid.
    if (!s->rows.isEmpty())
        m_first->setDate(s->rows.first().dueDate.isValid() ? s->rows.first().dueDate
                                                           : m_first->date());
}

void FrmFeeBreakup::showRows(const QList<FeeInstallments::Installment>& rows)
{
    // The old row widgets are deleted before new ones are made, so the grid holds only the current
    // rows.
    for (const Row& r : std::as_const(m_rows)) {
        delete r.name;
        delete r.due;
    }
    m_rows.clear();
    QWidget* area = m_rowsLayout->parentWidget();
    QWidget* previous = m_first;
    for (const FeeInstallments::Installment& i : rows) {
        const int n = int(m_rows.size());
        Row r{i.id, new QLineEdit(i.name, area),
              FeeWidgets::dateBox(area, QStringLiteral("InstallDt%1").arg(n))};
        r.name->setObjectName(QStringLiteral("TxtInstall%1").arg(n));
        r.name->setMaxLength(30);
        if (i.dueDate.isValid())
            r.due->setDate(i.dueDate);
        // Rows are placed from grid row 1 onward.
        m_rowsLayout->addWidget(r.name, n + 1, 0);
        m_rowsLayout->addWidget(r.due, n + 1, 1);
        // The tab order runs from the first-installment date through each row's name and then its
        // due date.
        setTabOrder(previous, r.name);
        setTabOrder(r.name, r.due);
        previous = r.due;
        m_rows.append(r);
    }
    // Painted again so the new boxes match the rest of the form.
    PaintForm(this);
}

void FrmFeeBreakup::generateRows()
{
    QList<FeeInstallments::Installment> current;
    // Only the ids are passed, so the names and dates typed are replaced by the generated ones. If
    // generate gives nothing, the current rows stay and no message is shown.
    for (const Row& r : std::as_const(m_rows))
        current.append({r.id, {}, {}});
    if (const auto rows = FeeInstallments::generate(m_count->text(), m_first->date(), current))
        showRows(*rows);
}

QList<FeeInstallments::Installment> FrmFeeBreakup::typed() const
{
    QList<FeeInstallments::Installment> rows;
    for (const Row& r : m_rows)
        rows.append({r.id, r.name->text(), r.due->date()});
    return rows;
}

void FrmFeeBreakup::save()
{
    // A refusal leaves the typed rows in place; after success the reload shows the rows as stored.
    if (const Check refused = FeeInstallments::save(m_session->currentText(), typed())) {
        showRefusal(this, *refused);
        return;
    }
    loadSession();
}
