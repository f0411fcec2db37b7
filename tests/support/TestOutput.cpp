/*
 * Keeps what tests produce for a person to inspect, and reads text back from PDF printouts. Saving
 * happens only when the shots variable names a folder; otherwise each call returns at once.
 */
#include "TestOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

namespace TestOutput
{

QString shotsFolder()
{
    const QString folder = qEnvironmentVariable("ORVANTA_SHOTS");
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

void keepShot(QWidget& widget, const QString& name)
{
    const QString folder = shotsFolder();
    if (folder.isEmpty())
        return;
    QCoreApplication::processEvents(); // rows added to a shown screen appear on the next turn
    widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void keepPdf(const QString& pdf, const QString& name)
{
    const QString folder = shotsFolder();
    if (folder.isEmpty())
        return;
    const QString copy = QDir(folder).filePath(name);
    // The old copy is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(copy);
    QFile::copy(pdf, copy);
}

QString pdfText(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits at most 30 s, then returns whatever output arrived, even if the tool failed or is
    // still running.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace TestOutput
