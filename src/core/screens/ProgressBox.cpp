#include "core/screens/ProgressBox.h"

#include "core/Amount.h"

#include <QProgressDialog>

namespace
{
// Updating the bar more often only slows the work down.
constexpr qint64 RefreshMs = 100;
} // namespace

ProgressBox::ProgressBox(QWidget* parent, const QString& title, const QString& text)
    : m_dialog(new QProgressDialog(parent)), m_text(text)
{
    m_dialog->setWindowTitle(title);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(400);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setLabelText(m_text.arg(0).arg(0));
    m_dialog->setCancelButtonText(QStringLiteral("&Cancel"));
}

ProgressBox::~ProgressBox()
{
    if (!m_dialog)
        return;
    // Deleted later, it would stay in sight behind the message that follows the work.
    m_dialog->hide();
    m_dialog->deleteLater();
}

Progress ProgressBox::progress()
{
    return Progress([this](qint64 done, qint64 total) { return report(done, total); });
}

bool ProgressBox::report(qint64 done, qint64 total)
{
    if (!m_dialog)
        return false;
    if (m_sinceShown.isValid() && m_sinceShown.elapsed() < RefreshMs && done < total)
        return !m_dialog->wasCanceled();
    m_sinceShown.start();
    // The bar counts in ints; a count past that is scaled.
    const int scale = total > 1'000'000'000 ? int(total / 1'000'000'000) + 1 : 1;
    m_dialog->setMaximum(int(total / scale));
    m_dialog->setLabelText(
        m_text.arg(Amount::grouped(double(done), 0), Amount::grouped(double(total), 0)));
    m_dialog->setValue(int(done / scale)); // a modal box lets the windows paint here
    return !m_dialog->wasCanceled();
}
