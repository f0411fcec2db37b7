/*
 * Builds a UPI payment link from a payee id, a name, a whole-rupee amount and a note, and turns
 * any text into the dark-module coordinates of a QR code. The two steps are separate, so link's
 * result can be passed to encode.
 */
#include "fees/UpiCode.h"

#include <QUrl>

#include <memory>
#include <qrencode.h>

namespace UpiCode
{

namespace
{

constexpr qsizetype LongestNote = 50;

// '@' stands as it is in a query, and in a UPI id apps expect to read it so.
QString encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral("@")));
}

} // namespace

QString link(const QString& id, const QString& name, qint64 rupees, const QString& note)
{
    const QString amount = QStringLiteral("%1.00").arg(rupees);
    // The amount always has two zero decimals, e.g. 1500 gives 1500.00. Trimming after the cut
    // removes a blank that the 50-character cut left at the end.
    return QStringLiteral("upi://pay?pa=%1&pn=%2&am=%3&tn=%4")
        .arg(encoded(id.trimmed()), encoded(name.simplified()), amount,
             encoded(note.simplified().left(LongestNote).trimmed()));
}

std::optional<Matrix> encode(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library pick the smallest fitting size. The unique_ptr frees the code on
    // every return.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code)
        return std::nullopt;
    Matrix m;
    m.size = code->width;
    // In each module byte the lowest bit marks a dark module. Rows are stored one after another,
    // width bytes each.
    for (int y = 0; y < m.size; ++y)
        for (int x = 0; x < m.size; ++x)
            if (code->data[y * m.size + x] & 1)
                m.dark.append(QPoint(x, y));
    return m;
}

} // namespace UpiCode
