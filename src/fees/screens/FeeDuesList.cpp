/*
 * Lists a student's outstanding dues per session and installment. A clicked row is reported by its
 * session and the breakup id kept hidden on that row.
 */
#include "fees/screens/FeeDuesList.h"

#include "core/screens/ScreenHelpers.h"
#include "fees/FeeDeposit.h"
#include "fees/screens/FeeWidgets.h"

#include <QTreeWidget>
#include <QVBoxLayout>

FeeDuesList::FeeDuesList(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("FrameDue"));
    setTitle(QStringLiteral("Dues"));
    m_dues = FeeWidgets::listView(
        this, QStringLiteral("LvwDue"),
        {QStringLiteral("Session"), QStringLiteral("Installment"), QStringLiteral("Fee")});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_dues);
    connect(m_dues, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // The session comes from the first column's text. The breakup id comes from the data that
        // showStudent sets on the second column.
        emit installmentClicked(item->text(0), item->data(1, Qt::UserRole).toInt());
    });
}

void FeeDuesList::showStudent(const QString& enrolNo)
{
    // The list is cleared first, so an empty number or a failed lookup leaves none of the previous
    // student's rows.
    m_dues->clear();
    if (enrolNo.isEmpty())
        return;
    const auto rows = FeeDeposit::outstanding(enrolNo);
    if (!passed(this, rows.check()))
        return;
    for (const FeeDeposit::Outstanding& d : *rows) {
        auto* item =
            new QTreeWidgetItem(m_dues, {d.session, d.installment, FeeWidgets::rupees(d.total)});
        item->setData(1, Qt::UserRole, d.breakupId);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void FeeDuesList::clear()
{
    m_dues->clear();
}
